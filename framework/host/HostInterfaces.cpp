#include "framework/host/HostInterfaces.h"

#include "framework/host/DataConsumer.h"
#include "framework/host/EventEnumeration.h"
#include "framework/host/EventManagement.h"
#include "framework/host/HTTPFilterHost.h"
#include "framework/host/HostCommunications.h"
#include "framework/host/InterfaceDescriptor.h"
#include "framework/host/Logging.h"
#include "framework/host/Notification.h"
#include "framework/host/POP3FilterHost.h"
#include "framework/host/Permissions.h"
#include "framework/host/PersistenceProvider.h"
#include "framework/host/SMTPFilterHost.h"
#include "framework/host/SMTPQueueHost.h"
#include "framework/host/Scheduler.h"
#include "framework/host/Schema.h"
#include "framework/host/UDB.h"
#include "framework/host/Update.h"

// Each table holds as many entries as the interface has; the record size is that of a 32-bit host.
#define QND_DEFINE_HOST_INTERFACE(Space, name, entryCount, recordBytes32, boundFlag)  \
    static_assert(qnd::InterfaceRecordBytes32(entryCount) == (recordBytes32));        \
    static_assert((entryCount) <= qnd::HostInterface::kMaxEntries);                   \
    qnd::HostInterface& qnd::Space::Table() {                                         \
        static constinit HostInterface table(name, entryCount, BoundFlag::boundFlag); \
        return table;                                                                 \
    }

QND_DEFINE_HOST_INTERFACE(HostCommunications, u"HostCommunicationsInterface",
                          qnd::HostCommunications::kEntryCount, 1084, kNone)
QND_DEFINE_HOST_INTERFACE(Schema, u"SchemaInterface", qnd::Schema::kEntryCount, 1336, kNone)
QND_DEFINE_HOST_INTERFACE(EventManagement, u"EventManagementInterface",
                          qnd::EventManagement::kEntryCount, 1112, kNone)
QND_DEFINE_HOST_INTERFACE(EventEnumeration, u"EventEnumerationInterface",
                          qnd::EventEnumeration::kEntryCount, 1292, kNone)
QND_DEFINE_HOST_INTERFACE(Logging, u"Logging Interface", qnd::Logging::kEntryCount, 1240, kNone)
QND_DEFINE_HOST_INTERFACE(PersistenceProvider, u"PersistenceProviderInterface",
                          qnd::PersistenceProvider::kEntryCount, 1104, kNone)
QND_DEFINE_HOST_INTERFACE(Scheduler, u"SchedulerInterface", qnd::Scheduler::kEntryCount, 1060,
                          kNone)
QND_DEFINE_HOST_INTERFACE(UDB, u"UDB Interface", qnd::UDB::kEntryCount, 1188, kKept)
QND_DEFINE_HOST_INTERFACE(DataConsumer, u"DataConsumerInterface", qnd::DataConsumer::kEntryCount,
                          1100, kKept)
QND_DEFINE_HOST_INTERFACE(Permissions, u"PermissionsInterface", qnd::Permissions::kEntryCount, 1084,
                          kNone)
QND_DEFINE_HOST_INTERFACE(HTTPFilterHost, u"HTTPFilterHostInterface",
                          qnd::HTTPFilterHost::kEntryCount, 1092, kNone)
QND_DEFINE_HOST_INTERFACE(POP3FilterHost, u"POP3FilterHostInterface",
                          qnd::POP3FilterHost::kEntryCount, 1060, kNone)
QND_DEFINE_HOST_INTERFACE(SMTPFilterHost, u"SMTPFilterHostInterface",
                          qnd::SMTPFilterHost::kEntryCount, 1060, kNone)
QND_DEFINE_HOST_INTERFACE(SMTPQueueHost, u"SMTPQueueHostInterface", qnd::SMTPQueueHost::kEntryCount,
                          1044, kNone)
QND_DEFINE_HOST_INTERFACE(Notification, u"NotificationInterface", qnd::Notification::kEntryCount,
                          1052, kKept)
QND_DEFINE_HOST_INTERFACE(Update, u"Update Interface", qnd::Update::kEntryCount, 1048, kNone)
QND_DEFINE_HOST_INTERFACE(DataUI, u"DataUIInterface", 2, 1036, kKept)
QND_DEFINE_HOST_INTERFACE(GUI, u"GUIInterface", 40, 1188, kKept)
QND_DEFINE_HOST_INTERFACE(RemoteFile, u"RemoteFileInterface", 19, 1104, kKept)
QND_DEFINE_HOST_INTERFACE(NotificationEnumeration, u"NotificationEnumerationInterface", 5, 1048,
                          kNone)
QND_DEFINE_HOST_INTERFACE(Help, u"HelpInterface", 9, 1064, kNone)
QND_DEFINE_HOST_INTERFACE(PermissionsGUI, u"PermissionsGUIInterface", 2, 1036, kNone)
QND_DEFINE_HOST_INTERFACE(LoggingUI, u"Logging UI Interface", 26, 1132, kNone)
