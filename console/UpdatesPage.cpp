/*
 * Lets the user edit proxy settings that live in three places: the controls, the page's member
 * fields and a ProxySettings copy. The constructor fills the fields from the given settings, and
 * DoDataExchange links each field to its control. OnKillActive pulls the controls into the fields,
 * checks them and then writes the copy that Settings() returns. Meanwhile the two check boxes
 * decide which other controls are enabled.
 */
#include "console/UpdatesPage.h"

#include "console/ConsoleString.h"
#include "platform/ui/Button.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogMessageBox.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/UiMessages.h"

namespace qnd {
namespace {

namespace C = ProxyPageControl;

constexpr uint32_t kHighestPort = 65535;

// Shows the string in the layer's message box; nothing is logged.
bool Refuse(uint32_t stringId) {
    ShowDialogMessageBox(ConsoleString(stringId), kMessageBoxOk);
    return false;
}

}  // namespace

// The cast wraps a negative port: -1 becomes 4294967295, far above kHighestPort.
UpdatesPage::UpdatesPage(const ProxySettings& proxy)
    : HelpPropertyPage(146, u"Network", u"qnd_network.htm"),
      useProxy_(proxy.UseProxy ? 1 : 0),
      address_(proxy.Address),
      // A stored port below 0 shows as a number the range check refuses.
      port_(static_cast<uint32_t>(proxy.ProxyPort)),
      authorization_(proxy.ProxyRequiresAuthorization ? 1 : 0),
      loginName_(proxy.LoginName),
      password_(proxy.Password),
      settings_(proxy) {}

void UpdatesPage::CreateControls() {
    AddControl<CheckBox>(C::kUseProxy, u"Use proxy server for updates");
    AddControl<Label>(Control::kNoId, u"Proxy");
    AddControl<EditControl>(C::kAddress);
    AddControl<Label>(Control::kNoId, u"Port:");
    AddControl<EditControl>(C::kPort, EditStyle{.DigitsOnly = true});
    AddControl<CheckBox>(C::kAuthorization, u"Proxy requires authentication");
    AddControl<Label>(Control::kNoId, u"Username:");
    AddControl<EditControl>(C::kLoginName);
    AddControl<Label>(Control::kNoId, u"Password:");
    AddControl<EditControl>(C::kPassword, EditStyle{.Masked = true});
}

void UpdatesPage::DoDataExchange(DataExchange& exchange) {
    // Exchanged before the port, because the range check below takes its lower bound from
    // useProxy_: port 0 passes with the box clear and fails with it ticked.
    exchange.Check(C::kUseProxy, useProxy_);
    exchange.Text(C::kAddress, address_);
    exchange.UnsignedNumber(C::kPort, port_);
    // Unused, the port may stay 0; it must still fit a port, so the record never holds more.
    exchange.Range(port_, useProxy_ != 0 ? 1 : 0, kHighestPort);
    exchange.Check(C::kAuthorization, authorization_);
    exchange.Text(C::kLoginName, loginName_);
    exchange.Text(C::kPassword, password_);
}

bool UpdatesPage::OnInitDialog() {
    HelpPropertyPage::OnInitDialog();
    EnableControls();
    return true;
}

void UpdatesPage::OnCommand(int id, uint16_t code) {
    if (code == kButtonClicked && (id == C::kUseProxy || id == C::kAuthorization)) {
        EnableControls();
    }
}

void UpdatesPage::EnableControls() {
    // Read from the controls, since useProxy_ and authorization_ keep their old values until
    // UpdateData(true) runs.
    const bool useProxy = Item<CheckBox>(C::kUseProxy).IsChecked();
    const bool authorization = Item<CheckBox>(C::kAuthorization).IsChecked();
    for (const int id : {C::kAddress, C::kPort, C::kAuthorization}) {
        FindControl(id)->Enable(useProxy);
    }
    for (const int id : {C::kLoginName, C::kPassword}) {
        // With the proxy box clear, a ticked authentication box still leaves both fields disabled.
        FindControl(id)->Enable(useProxy && authorization);
    }
}

bool UpdatesPage::OnKillActive() {
    if (!UpdateData(true)) {
        return false;
    }
    // An unused proxy may stay incomplete. With authentication on, the login name is required,
    // while an empty password passes.
    if (useProxy_ != 0) {
        if (address_.empty()) {
            return Refuse(85);
        }
        if (authorization_ != 0 && loginName_.empty()) {
            return Refuse(87);
        }
    }
    // Reached after all checks have passed, so a refused page leaves the earlier settings_ whole.
    settings_.UseProxy = useProxy_ != 0;
    settings_.Address = address_;
    settings_.ProxyPort = static_cast<int32_t>(port_);
    // Cleared on each store, even with the proxy box clear and whatever the constructor was given.
    settings_.AutomaticallyDetectProxyServerAddress = false;
    settings_.ProxyRequiresAuthorization = authorization_ != 0;
    settings_.LoginName = loginName_;
    settings_.Password = password_;
    return true;
}

}  // namespace qnd
