#include "scanner/mail/SmtpQueueScanner.h"

#include <exception>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/SMTPQueueHost.h"
#include "scanner/FilterRegistration.h"
#include "scanner/ScanPlugin.h"
#include "scanner/mail/MailQueueScanContext.h"

namespace qnd {
namespace {

// The host hands over a message waiting in the queue.
constexpr uint32_t kQueuedMessageEvent = 1;

// Nothing escapes to the host; the message stays as it is.
void QND_HOSTCALL SMTPQueueScanCallback(void* item, uint32_t event) {
    if (event != kQueuedMessageEvent) {
        return;
    }
    ScanPlugin& plugin = ScanPlugin::Instance();
    try {
        MailQueueScanContext::ScanQueuedMessage(plugin, item);
    } catch (const std::exception& error) {
        plugin.Log(kLogError, u"Exception in the SMTP queue scanner: %S", error.what());
    } catch (...) {
        plugin.Log(kLogError, u"Exception in the SMTP queue scanner");
    }
}

SMTPQueueScannerDescriptor MakeDescriptor() {
    auto descriptor = NewFilterDescriptor<SMTPQueueScannerDescriptor>();
    descriptor.queuedMessage = SMTPQueueScanCallback;
    return descriptor;
}

// The host keeps the record's address.
SMTPQueueScannerDescriptor scannerDescriptor = MakeDescriptor();

}  // namespace

int32_t RegisterSMTPQueueScanner() {
    return RegisterWithHost(SMTPQueueHost::RegisterScanner, u"Provides AV scanning for SMTP queue",
                            scannerDescriptor);
}

}  // namespace qnd
