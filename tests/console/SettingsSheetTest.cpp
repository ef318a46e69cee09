/*
 * Runs the settings sheet as a user would and checks which settings are sent back. Each run goes
 * through EditEngineSettings, while a scripted user works the pages and presses OK, Cancel or
 * Help. Results are read from the settings the fixture collected, from the model, or from the
 * scripted host's record of help topics and attached pages. The model has to be filled before the
 * sheet is run, as the pages show what it holds at that time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "console/QndSettingsDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/EditControl.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/PropertyGrid.h"
#include "platform/ui/UiMessages.h"
#include "tests/console/SettingsSheetHost.h"

namespace qnd::test {
namespace {

namespace Http = HttpPageControl;
namespace Mail = MailPageControl;
namespace Proxy = ProxyPageControl;

// The values are page positions, in the order of the tab captions, and also index kTabNames. A new
// page has to be added at the same place in all of them.
enum Tab : size_t { kOptions, kWww, kEmail, kNetwork };

// Builds equal settings on every call, so tests give one copy to the model and compare with
// another. Some of the values, such as the plan name, are not edited by any test here and show
// whether the sheet carries them through.
PluginSettings KnownSettings() {
    PluginSettings settings;
    settings.Http.Enabled = true;
    settings.Http.NoScanSitesList = u"Trusted sites";
    settings.Http.BlockPages.Folder = u"C:/Pages/";
    settings.Http.BlockPages.Pages.Insert(u"BlockPage.html");
    // Adult.html has to be among the known pages, because a test below picks it from the list.
    settings.Http.BlockPages.Pages.Insert(u"Adult.html");
    settings.Http.ResultPages.Pages[3] = u"Adult.html";
    settings.ResultActions.Entries.at(3).PlanName = u"plan";
    settings.ResultActions.Entries.at(3).SendNotification = true;
    settings.Proxy.Password = u"old secret";
    return settings;
}

class SheetRunTest : public SettingsSheetTest {
  protected:
    // Runs the sheet through the console's entry, the user being the function.
    bool Run(std::function<void(QndSettingsDialog&)> user) {
        // The driver stands in for the user for as long as this object lives, so it needs a name
        // that lasts until the sheet has closed. The cast throws if the dialog shown is not the
        // settings sheet.
        const ScopedModalDriver driver(
            [&user](Dialog& shown) { user(dynamic_cast<QndSettingsDialog&>(shown)); });
        return EditEngineSettings(model);
    }
};

TEST_F(SheetRunTest, OkWithNothingChangedSendsBackWhatItWasGiven) {
    GiveModel(KnownSettings());
    EXPECT_TRUE(Run([](QndSettingsDialog& sheet) {
        EXPECT_EQ(sheet.Title(), u"Settings");
        EXPECT_EQ(sheet.TabCaptions(),
                  (std::vector<std::u16string>{u"Options", u"WWW", u"Email", u"Network"}));
        EXPECT_FALSE(sheet.HasApplyButton());
        EXPECT_TRUE(sheet.PressOK());
    }));
    // OK sends the settings even when nothing was changed, and exactly once.
    EXPECT_EQ(SentSettings(), std::vector<PluginSettings>{KnownSettings()});
}

TEST_F(SheetRunTest, CancelAfterChangesSendsNothingAndLeavesTheModel) {
    GiveModel(KnownSettings());
    EXPECT_FALSE(Run([](QndSettingsDialog& sheet) {
        sheet.SelectPage(kEmail);
        sheet.ActivePage().Item<CheckBox>(Mail::kScanQueue).Click();
        sheet.PressCancel();
    }));
    EXPECT_TRUE(communications.Sends().empty());
    // The click changed a value on the page, and the model must not have taken it over.
    EXPECT_EQ(model.Snapshot().Settings, KnownSettings());
}

TEST_F(SheetRunTest, ADriverThatLeavesTheSheetOpenSendsNothing) {
    // The user function returns without pressing OK or Cancel, which has to count as not accepted.
    EXPECT_FALSE(Run([](QndSettingsDialog& sheet) { sheet.SelectPage(kNetwork); }));
    EXPECT_TRUE(communications.Sends().empty());
}

TEST_F(SheetRunTest, ValuesChangedOnEveryPageComeBackInMessage5) {
    GiveModel(KnownSettings());
    EXPECT_TRUE(Run([](QndSettingsDialog& sheet) {
        // The sheet opens on the options page, so its grid is used without selecting a page first.
        PropertyGrid& grid = sheet.ActivePage().Item<PropertyGrid>(kResultGridId);
        EXPECT_TRUE(grid.EnterValue(u"Use Heuristic Scanning", u"True"));
        EXPECT_TRUE(grid.EnterValue(u"Heuristic level", u"High"));
        EXPECT_TRUE(grid.EnterValue(u"Big file size (MB)", u"40"));
        EXPECT_TRUE(grid.EnterValue(u"Suspicious", u"Allow"));

        ASSERT_TRUE(sheet.SelectPage(kWww));
        Dialog& www = sheet.ActivePage();
        www.Item<CheckBox>(Http::kSiteSwitch).Click();
        www.Item<EditControl>(Http::kSiteList).TypeOver(u"Other sites");
        www.Item<CheckBox>(Http::kTypeSwitch).Click();
        www.Item<RadioButton>(Http::kSkipTypes).Click();
        www.Item<EditControl>(Http::kTypeList).TypeOver(u"Types");
        www.Item<ComboBox>(Http::kPages).Choose(u"Adult.html");

        ASSERT_TRUE(sheet.SelectPage(kEmail));
        sheet.ActivePage().Item<CheckBox>(Mail::kScanQueue).Click();

        ASSERT_TRUE(sheet.SelectPage(kNetwork));
        Dialog& network = sheet.ActivePage();
        network.Item<CheckBox>(Proxy::kUseProxy).Click();
        network.Item<EditControl>(Proxy::kAddress).TypeOver(u"proxy.example");
        network.Item<EditControl>(Proxy::kPort).TypeOver(u"8080");
        network.Item<CheckBox>(Proxy::kAuthorization).Click();
        network.Item<EditControl>(Proxy::kLoginName).TypeOver(u"admin");
        network.Item<EditControl>(Proxy::kPassword).TypeOver(u"new secret");
        EXPECT_TRUE(sheet.PressOK());
    }));

    // Starts from the same settings and changes just the fields edited above, so a page that
    // alters anything else makes the comparison fail.
    PluginSettings expected = KnownSettings();
    // The level High is stored as 2, and the 40 typed into the grid arrives as a number.
    expected.Options = {true, 2, true, 40};
    expected.ResultActions.Entries.at(3).Action = ScanAction::Allow;
    expected.Http.DoNotScanSitesInList = true;
    expected.Http.NoScanSitesList = u"Other sites";
    expected.Http.ScanIgnoreTypesInList = true;
    expected.Http.TypeScanMode = 1;
    expected.Http.ScanIgnoreTypesList = u"Types";
    // The page picked in the list goes to result 1, while result 3 keeps the page it had.
    expected.Http.ResultPages.Pages[1] = u"Adult.html";
    expected.Mail.ScanSMTPQueue = false;
    // The values are given by position, so they depend on the order of the fields in the proxy
    // settings.
    expected.Proxy = {true, false, u"proxy.example", 8080, u"admin", u"new secret", false,
                      true, false};
    EXPECT_EQ(SentSettings(), std::vector<PluginSettings>{expected});
}

TEST_F(SheetRunTest, ProxyDetectionStaysOnUnlessTheNetworkPageWasLeft) {
    // The two runs differ only in whether the network page was opened, and the sent settings are
    // kept in that order: index 0 without the visit, index 1 with it.
    for (const bool visit : {false, true}) {
        Run([visit](QndSettingsDialog& sheet) {
            if (visit) {
                sheet.SelectPage(kNetwork);
            }
            sheet.PressOK();
        });
    }
    const std::vector<PluginSettings> sent = SentSettings();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_TRUE(sent[0].Proxy.AutomaticallyDetectProxyServerAddress);
    EXPECT_FALSE(sent[1].Proxy.AutomaticallyDetectProxyServerAddress);
}

TEST_F(SheetRunTest, HostPagesJoinOnlyWhenTheHostTakesThem) {
    OfferInterface(u"PermissionsGUIInterface", 2, {{1, Entry(host_entries::AttachPermissions)}});
    OfferInterface(u"Logging UI Interface", 26, {{2, Entry(host_entries::AttachLogging)}});
    ScriptedHost::Get().permissionsAnswer = 1;
    // The sheet has four pages of its own, so 5 means that one page from the host joined them.
    Run([](QndSettingsDialog& sheet) { EXPECT_EQ(sheet.PageCount(), 5u); });
    // Both offered interfaces were called, each with the same object, although only one page was
    // added.
    EXPECT_EQ(ScriptedHost::Get().attachedObjects,
              (std::vector<std::u16string>{u"{3883a44f-8b0c-494e-98c1-fde6902556c6}",
                                           u"{3883a44f-8b0c-494e-98c1-fde6902556c6}"}));
}

struct HelpCase {
    Tab tab;
    const char16_t* topic;
};

constexpr const char* kTabNames[] = {"Options", "Www", "Email", "Network"};

// Takes the parameter through WithParamInterface because SheetRunTest already brings in the
// GoogleTest base class, and TestWithParam would add it a second time.
class HelpTest : public SheetRunTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpTest, F1ShowsThePagesTopicOfTheConsolesHelpSet) {
    Run([](QndSettingsDialog& sheet) {
        ASSERT_TRUE(sheet.SelectPage(GetParam().tab));
        EXPECT_TRUE(sheet.PressHelp());
    });
    // Compares the whole list, so one press of Help must show exactly one topic: the one for the
    // selected page.
    EXPECT_EQ(ScriptedHost::Get().helpTopics,
              (std::vector<std::pair<std::u16string, std::u16string>>{
                  {u"PELLMARK_QND", GetParam().topic}}));
}

INSTANTIATE_TEST_SUITE_P(Pages, HelpTest,
                         ::testing::Values(HelpCase{kOptions, u"qnd_handling.htm"},
                                           HelpCase{kWww, u"qnd_http.htm"},
                                           HelpCase{kEmail, u"qnd_smtp.htm"},
                                           HelpCase{kNetwork, u"qnd_network.htm"}),
                         [](const auto& info) { return std::string(kTabNames[info.param.tab]); });

}  // namespace
}  // namespace qnd::test
