// The "Email" page of the settings sheet: the three mail scanners switched on and off.
#pragma once

#include <cstdint>

#include "console/HelpPropertyPage.h"
#include "protocol/MailSettings.h"

namespace qnd {

namespace MailPageControl {
inline constexpr int kScanSmtp = 9060;
inline constexpr int kScanQueue = 9061;
inline constexpr int kScanPop3 = 9062;
}  // namespace MailPageControl

class SMTPScanPage : public PlainHelpPropertyPage {
  public:
    explicit SMTPScanPage(const MailSettings& mail = MailSettings());

    const MailSettings& Settings() const { return settings_; }

    void OnOK() override;

  protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& exchange) override;

  private:
    int32_t scanSmtp_;
    int32_t scanQueue_;
    int32_t scanPop3_;
    MailSettings settings_;
};

}  // namespace qnd
