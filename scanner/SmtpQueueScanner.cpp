/*
 * Registers a scanner for messages waiting in the host's SMTP queue and passes each queued-message
 * event to MailQueueScanContext. The descriptor is built during static initialisation and must
 * outlive the registration. The callback is the boundary where exceptions from a scan are turned
 * into log entries.
 */
#include "scanner/SmtpQueueScanner.h"

#include <exception>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/HostText.h"
#include "framework/host/SMTPQueueHost.h"
#include "protocol/ComponentIdentity.h"
#include "scanner/MailQueueScanContext.h"
#include "scanner/ScanPlugin.h"

namespace qnd {
namespace {

constexpr int32_t kScannerPriority = 200;
// The host hands over a message waiting in the queue.
constexpr uint32_t kQueuedMessageEvent = 1;

// Nothing escapes to the host; the message stays as it is.
void QND_HOSTCALL SMTPQueueScanCallback(void* item, uint32_t event) {
    // Other events are ignored before the plugin is even fetched.
    if (event != kQueuedMessageEvent) {
        return;
    }
    // Fetched outside the try block so that both handlers can log through it.
    ScanPlugin& plugin = ScanPlugin::Instance();
    try {
        MailQueueScanContext::ScanQueuedMessage(plugin, item);
    } catch (const std::exception& error) {
        // %S takes the narrow text of what(), whereas %s in these formats takes UTF-16.
        plugin.Log(kLogError, u"Exception in the SMTP queue scanner: %S", error.what());
    } catch (...) {
        plugin.Log(kLogError, u"Exception in the SMTP queue scanner");
    }
}

// Zeroed first, so members not assigned here stay zero.
SMTPQueueScannerDescriptor MakeDescriptor() {
    SMTPQueueScannerDescriptor descriptor{};
    descriptor.head.size = sizeof(SMTPQueueScannerDescriptor);
    WriteHostText(descriptor.head.identifier, kEngineComponentId);
    WriteHostText(descriptor.head.name, u"Quendal AV engine for Halvorn");
    descriptor.queuedMessage = SMTPQueueScanCallback;
    return descriptor;
}

// The host keeps the record's address.
SMTPQueueScannerDescriptor scannerDescriptor = MakeDescriptor();

}  // namespace

// Returns the host's status unchanged; the caller has to judge it.
int32_t RegisterSMTPQueueScanner() {
    return SMTPQueueHost::RegisterScanner(kScannerPriority, u"Quendal AntiVirus for Halvorn",
                                          u"Provides AV scanning for SMTP queue",
                                          &scannerDescriptor);
}

}  // namespace qnd
