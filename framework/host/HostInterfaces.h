// Every interface a component may be offered by the host, the service's and the console's, each
// with its module-wide table and its binder (`UDB::Bind` and so on). Forwarders live in one file
// per interface.
#pragma once

#include "framework/host/HostInterface.h"

#define QND_DECLARE_HOST_INTERFACE(Space)  \
    namespace Space {                      \
    HostInterface& Table();                \
    inline void Bind(const void* record) { \
        Table().Bind(record);              \
    }                                      \
    }

namespace qnd {

QND_DECLARE_HOST_INTERFACE(HostCommunications)
QND_DECLARE_HOST_INTERFACE(Schema)
QND_DECLARE_HOST_INTERFACE(EventManagement)
QND_DECLARE_HOST_INTERFACE(EventEnumeration)
QND_DECLARE_HOST_INTERFACE(Logging)
QND_DECLARE_HOST_INTERFACE(PersistenceProvider)
QND_DECLARE_HOST_INTERFACE(Scheduler)
QND_DECLARE_HOST_INTERFACE(UDB)
QND_DECLARE_HOST_INTERFACE(DataConsumer)
QND_DECLARE_HOST_INTERFACE(Permissions)
QND_DECLARE_HOST_INTERFACE(HTTPFilterHost)
QND_DECLARE_HOST_INTERFACE(POP3FilterHost)
QND_DECLARE_HOST_INTERFACE(SMTPFilterHost)
QND_DECLARE_HOST_INTERFACE(SMTPQueueHost)
QND_DECLARE_HOST_INTERFACE(Notification)
QND_DECLARE_HOST_INTERFACE(Update)
QND_DECLARE_HOST_INTERFACE(DataUI)
QND_DECLARE_HOST_INTERFACE(GUI)
QND_DECLARE_HOST_INTERFACE(RemoteFile)
QND_DECLARE_HOST_INTERFACE(NotificationEnumeration)
QND_DECLARE_HOST_INTERFACE(Help)
QND_DECLARE_HOST_INTERFACE(PermissionsGUI)
QND_DECLARE_HOST_INTERFACE(LoggingUI)

}  // namespace qnd

#undef QND_DECLARE_HOST_INTERFACE
