// The "Network" page of the settings sheet: the proxy the updater downloads through. It cannot
// be left while its values are incomplete, and it stores them into its copy each time it is
// left with good values.
#pragma once

#include <cstdint>
#include <string>

#include "console/HelpPropertyPage.h"
#include "protocol/ProxySettings.h"

namespace qnd {

namespace ProxyPageControl {
inline constexpr int kUseProxy = 1161;
inline constexpr int kAddress = 1154;
inline constexpr int kPort = 9058;
inline constexpr int kAuthorization = 1157;
inline constexpr int kLoginName = 1159;
inline constexpr int kPassword = 1160;
}  // namespace ProxyPageControl

class UpdatesPage : public HelpPropertyPage {
  public:
    explicit UpdatesPage(const ProxySettings& proxy = ProxySettings());

    const ProxySettings& Settings() const { return settings_; }

    bool OnKillActive() override;

  protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& exchange) override;
    bool OnInitDialog() override;
    void OnCommand(int id, uint16_t code) override;

  private:
    void EnableControls();

    int32_t useProxy_;
    std::u16string address_;
    uint32_t port_;
    int32_t authorization_;
    std::u16string loginName_;
    std::u16string password_;
    ProxySettings settings_;
};

}  // namespace qnd
