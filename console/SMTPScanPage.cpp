/*
 * Edits three mail switches through check boxes bound to integer members. The values reach the
 * settings record in OnOK, so until then Settings gives the record the page was built with.
 */
#include "console/SMTPScanPage.h"

#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"

namespace qnd {

namespace C = MailPageControl;

// The whole record is copied too, so that fields without a check box come back unchanged.
SMTPScanPage::SMTPScanPage(const MailSettings& mail)
    : PlainHelpPropertyPage(9014, u"Email", u"qnd_smtp.htm"),
      scanSmtp_(mail.ScanSMTPProtocol ? 1 : 0),
      scanQueue_(mail.ScanSMTPQueue ? 1 : 0),
      scanPop3_(mail.ScanPOP3Protocol ? 1 : 0),
      settings_(mail) {}

void SMTPScanPage::CreateControls() {
    AddControl<CheckBox>(C::kScanSmtp, u"Enable scanning of incoming SMTP protocol traffic");
    AddControl<CheckBox>(C::kScanQueue, u"Enable scanning the email delivery queue");
    AddControl<CheckBox>(C::kScanPop3, u"Enable scanning of POP3 proxy traffic");
}

void SMTPScanPage::DoDataExchange(DataExchange& exchange) {
    exchange.Check(C::kScanSmtp, scanSmtp_);
    exchange.Check(C::kScanQueue, scanQueue_);
    exchange.Check(C::kScanPop3, scanPop3_);
}

void SMTPScanPage::OnOK() {
    // Fetches the state of the boxes into the three members first; the assignments below would
    // otherwise store old values.
    UpdateData(true);
    settings_.ScanSMTPProtocol = scanSmtp_ != 0;
    settings_.ScanSMTPQueue = scanQueue_ != 0;
    settings_.ScanPOP3Protocol = scanPop3_ != 0;
}

}  // namespace qnd
