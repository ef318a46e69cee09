// For the SMTP targets: the installed component with the SMTP filter host and the SMTP queue host
// it needs for mail (and the schema and events that scan results are raised through), started,
// and a folder for the message files.
#pragma once

#include "fuzz/FilterTargetComponent.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/SMTPFilterHostFake.h"
#include "outside/host/SMTPQueueHostFake.h"
#include "outside/host/SchemaFake.h"
#include "outside/host/TemporaryFolder.h"

namespace qnd::fuzz {

struct MailHosts {
    SMTPFilterHostFake smtpHost;
    SMTPQueueHostFake queueHost;
    SchemaFake schema;
    EventManagementFake events;
    FilterTargetComponent component{{&smtpHost, &queueHost, &schema, &events}};
    TemporaryFolder messages{"qnd-fuzz-"};
};

}  // namespace qnd::fuzz
