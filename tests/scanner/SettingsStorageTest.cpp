/*
 * Saves and loads the plugin's settings through a fake of the host's settings store and compares
 * both what the store holds and what a second plugin reads back. Plugins in one test share nothing
 * but the store and the key file, so a value found after a load must have travelled through them.
 * The tests cover the layout of keys and values, the protected proxy password, defaults for
 * whatever is absent, limits on stored values, entries that were removed, and keys with names the
 * component does not write itself. Each test ends with the check that no store handle is left
 * open.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "framework/util/ProtectionKey.h"
#include "framework/util/ReadWriteLock.h"
#include "outside/host/SettingsStoreFake.h"
#include "platform/TextConversion.h"
#include "tests/scanner/FreshPlugin.h"
#include "tests/support/ScratchFolder.h"

namespace qnd::test {
namespace {

// Each constant is a full path from the root key, with single backslashes between the levels once
// the escapes are resolved. The page mappings lie below the HTTP key, and the result actions
// directly below the scan key.
constexpr char16_t kRoot[] = u"Quendal AV for Halvorn";
constexpr char16_t kScan[] = u"Quendal AV for Halvorn\\Scan Settings";
constexpr char16_t kHttp[] = u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings";
constexpr char16_t kPages[] =
    u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings\\Result Page Mappings";
constexpr char16_t kMail[] = u"Quendal AV for Halvorn\\Scan Settings\\Mail Settings";
constexpr char16_t kActions[] = u"Quendal AV for Halvorn\\Scan Settings\\Scan Result Settings";
constexpr char16_t kProxy[] = u"Quendal AV for Halvorn\\Scan Settings\\Proxy Settings";

class SettingsStorage : public ::testing::Test {
  protected:
    void SetUp() override {
        BindFake(store, PersistenceProvider::Bind);
        // The key file lies in the test's own scratch folder. A save and a load within one test
        // therefore work with the same key, which the password tests depend on.
        SetProtectionKeyFile((keyFolder.Path() / "keys" / "protection.key").string());
    }
    void TearDown() override { EXPECT_EQ(store.OpenHandles(), 0u); }

    void Save(FreshPlugin& plugin) {
        // Held for the whole save and dropped on return, so a test can change the settings and
        // save again.
        const WriteLockGuard lock(plugin.SettingsLock());
        EXPECT_EQ(plugin.SaveSettings(), kSettingSuccess);
    }

    // A missing value, a wrong type or a size other than four bytes fails the test and gives 0. It
    // uses EXPECT and ADD_FAILURE because the ASSERT macros of GoogleTest cannot be used in a
    // function that returns a value.
    uint32_t Dword(std::u16string_view path, std::u16string_view name) {
        const std::optional<SettingsStoreFake::StoredValue> value = store.Get(path, name);
        EXPECT_TRUE(value) << std::string(name.begin(), name.end());
        if (!value || value->type != kSettingTypeDword || value->bytes.size() != 4) {
            ADD_FAILURE() << "not a number";
            return 0;
        }
        uint32_t number = 0;
        // Copied and not read through a cast pointer, since the bytes of a vector<unsigned char>
        // must not be read as a uint32_t object.
        std::memcpy(&number, value->bytes.data(), 4);
        return number;
    }

    std::u16string Text(std::u16string_view path, std::u16string_view name) {
        const std::optional<SettingsStoreFake::StoredValue> value = store.Get(path, name);
        if (!value || value->type != kSettingTypeString || value->bytes.size() % 2 != 0) {
            ADD_FAILURE() << "not a text: " << std::string(name.begin(), name.end());
            return {};
        }
        // Two bytes make one character, which is why an odd number of bytes was refused above.
        std::u16string text(value->bytes.size() / 2, u'\0');
        std::memcpy(text.data(), value->bytes.data(), value->bytes.size());
        // Cuts at the first zero, so a stored terminator does not count: the four characters A, b,
        // c and zero give Abc. Without a zero, find returns npos and substr keeps the whole text.
        return text.substr(0, text.find(u'\0'));
    }

    // Settings that differ from the defaults in every value that is stored.
    static void ChangeEverything(FreshPlugin& plugin) {
        EngineConfiguration& configuration = plugin.Configuration();
        configuration.BasePath = u"\\opt\\qnd\\Engine";
        configuration.UpdatePath = u"\\opt\\qnd\\Updater";
        configuration.DBPath = u"\\var\\qnd\\Bases";
        configuration.TempDBPath = u"\\var\\qnd\\Temp";
        configuration.ScanEngines = 3;
        // Must stay at or below 32. A larger number would be capped by the load and would no
        // longer match what was saved.
        configuration.ScanThreads = 12;
        configuration.RestrictScanQueueLength = true;
        configuration.ScanQueueLength = 7;
        configuration.HttpBufferHighWaterKB = 64;
        PluginSettings& settings = plugin.Settings();
        settings.Http.Enabled = false;
        settings.Http.DoNotScanSitesInList = true;
        settings.Http.ScanIgnoreTypesInList = true;
        settings.Http.TypeScanMode = 2;
        settings.Http.NoScanSitesList = u"Trusted sites";
        settings.Http.ScanIgnoreTypesList = u"Media types";
        settings.Http.ResultPages.Pages = {{1, u"Virus.html"}, {8, u"Failure.html"}};
        settings.Mail.ScanSMTPQueue = false;
        settings.ResultActions.Entries[1].Action = ScanAction::Allow;
        settings.ResultActions.Entries[3].PlanName = u"Alert plan";
        // Result code, plan name, action and notification flag, in this order.
        settings.ResultActions.Entries[12] = {12, u"", ScanAction::Block, true};
        // Heuristics on, level 2, big files not skipped, size limit 40 MB, as the values under the
        // scan key show after a save.
        settings.Options = {true, 2, false, 40};
        settings.Proxy.UseProxy = true;
        settings.Proxy.AutomaticallyDetectProxyServerAddress = false;
        settings.Proxy.Address = u"proxy.example";
        settings.Proxy.ProxyPort = 3128;
        settings.Proxy.LoginName = u"updater";
        // Holds a character outside ASCII, so that a wrong conversion between encodings on the way
        // to the store or back changes the password.
        settings.Proxy.Password = u"s\u00E9cret-pass";
        settings.Proxy.BypassProxyServerForLocalAddresses = true;
        settings.Proxy.ProxyRequiresAuthorization = true;
        settings.Proxy.NtlmAuthorization = true;
    }

    FakeHost host;
    SettingsStoreFake store;
    ScratchFolder keyFolder;
};

TEST_F(SettingsStorage, SaveWritesTheKeysAndValuesByName) {
    FreshPlugin plugin;
    ChangeEverything(plugin);
    Save(plugin);

    EXPECT_EQ(Text(kRoot, u"BasePath"), u"\\opt\\qnd\\Engine");
    EXPECT_EQ(Text(kRoot, u"UpdatePath"), u"\\opt\\qnd\\Updater");
    EXPECT_EQ(Text(kRoot, u"DBPath"), u"\\var\\qnd\\Bases");
    EXPECT_EQ(Text(kRoot, u"TempDBPath"), u"\\var\\qnd\\Temp");
    EXPECT_EQ(Dword(kRoot, u"ScanEngines"), 3u);
    EXPECT_EQ(Dword(kRoot, u"ScanThreads"), 12u);
    EXPECT_EQ(Dword(kRoot, u"RestrictScanQueueLength"), 1u);
    EXPECT_EQ(Dword(kRoot, u"ScanQueueLength"), 7u);
    EXPECT_EQ(Dword(kRoot, u"HttpBufferHighWaterKB"), 64u);
    // Each total is a binary value of eight bytes and not a number type. All are zero here because
    // this plugin has scanned nothing.
    for (const char16_t* total : {u"TotalHTTPScans", u"TotalSMTPScans", u"TotalPOP3Scans"}) {
        const auto value = store.Get(kRoot, total);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, kSettingTypeBinary);
        EXPECT_EQ(value->bytes, std::vector<unsigned char>(8, 0));
    }

    EXPECT_EQ(Dword(kScan, u"UseHeuristicScanning"), 1u);
    EXPECT_EQ(Dword(kScan, u"HeuristicLevel"), 2u);
    EXPECT_EQ(Dword(kScan, u"SkipBigFiles"), 0u);
    EXPECT_EQ(Dword(kScan, u"BigFileSizeMB"), 40u);

    EXPECT_EQ(Dword(kHttp, u"Enabled"), 0u);
    EXPECT_EQ(Dword(kHttp, u"DoNotScanSitesInList"), 1u);
    EXPECT_EQ(Dword(kHttp, u"ScanIgnoreTypesInList"), 1u);
    EXPECT_EQ(Dword(kHttp, u"TypeScanMode"), 2u);
    EXPECT_EQ(Text(kHttp, u"NoScanSitesList"), u"Trusted sites");
    EXPECT_EQ(Text(kHttp, u"ScanIgnoreTypesList"), u"Media types");
    // The subkey is named by the result code, padded with zeros to eight digits.
    EXPECT_EQ(Text(std::u16string(kPages) + u"\\00000001", u"Filename"), u"Virus.html");
    EXPECT_EQ(Text(std::u16string(kPages) + u"\\00000008", u"Filename"), u"Failure.html");

    EXPECT_EQ(Dword(kMail, u"ScanSMTPProtocol"), 1u);
    EXPECT_EQ(Dword(kMail, u"ScanSMTPQueue"), 0u);
    EXPECT_EQ(Dword(kMail, u"ScanPOP3Protocol"), 1u);

    const std::u16string infected = std::u16string(kActions) + u"\\00000001";
    // 1 is the stored form of ScanAction::Allow, which ChangeEverything set for this code.
    EXPECT_EQ(Dword(infected, u"Action"), 1u);
    EXPECT_EQ(Dword(infected, u"ResultCode"), 1u);
    EXPECT_EQ(Text(infected, u"PlanName"), u"");
    EXPECT_EQ(Dword(infected, u"SendNotification"), 1u);
    EXPECT_EQ(Text(std::u16string(kActions) + u"\\00000003", u"PlanName"), u"Alert plan");
    // The digits are decimal: code 12 is stored under 00000012, not under 0000000C.
    EXPECT_EQ(Dword(std::u16string(kActions) + u"\\00000012", u"ResultCode"), 12u);

    EXPECT_EQ(Text(kProxy, u"Address"), u"proxy.example");
    EXPECT_EQ(Text(kProxy, u"LoginName"), u"updater");
    EXPECT_EQ(Dword(kProxy, u"UseProxy"), 1u);
    EXPECT_EQ(Dword(kProxy, u"AutomaticallyDetectProxyServerAddress"), 0u);
    EXPECT_EQ(Dword(kProxy, u"ProxyPort"), 3128u);
    EXPECT_EQ(Dword(kProxy, u"BypassProxyServerForLocalAddresses"), 1u);
    EXPECT_EQ(Dword(kProxy, u"ProxyRequiresAuthorization"), 1u);
    EXPECT_EQ(Dword(kProxy, u"NtlmAuthorization"), 1u);
}

TEST_F(SettingsStorage, LoadGivesBackWhatWasSaved) {
    FreshPlugin saved;
    ChangeEverything(saved);
    Save(saved);
    // A second object with default values, so whatever matches below came from the store.
    FreshPlugin loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.Settings(), saved.Settings());
    // The configuration is compared field by field. A field added to it needs a line here to be
    // covered.
    const EngineConfiguration& a = loaded.Configuration();
    const EngineConfiguration& b = saved.Configuration();
    EXPECT_EQ(a.BasePath, b.BasePath);
    EXPECT_EQ(a.UpdatePath, b.UpdatePath);
    EXPECT_EQ(a.DBPath, b.DBPath);
    EXPECT_EQ(a.TempDBPath, b.TempDBPath);
    EXPECT_EQ(a.ScanEngines, b.ScanEngines);
    EXPECT_EQ(a.ScanThreads, b.ScanThreads);
    EXPECT_EQ(a.RestrictScanQueueLength, b.RestrictScanQueueLength);
    EXPECT_EQ(a.ScanQueueLength, b.ScanQueueLength);
    EXPECT_EQ(a.HttpBufferHighWaterKB, b.HttpBufferHighWaterKB);
}

TEST_F(SettingsStorage, ProxyPasswordIsStoredOnlyInProtectedForm) {
    FreshPlugin saved;
    ChangeEverything(saved);
    Save(saved);
    const auto stored = store.Get(kProxy, u"Password");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, kSettingTypeBinary);
    const std::string bytes(stored->bytes.begin(), stored->bytes.end());
    // Looks for the password as UTF-8 and for a piece of it as little-endian UTF-16. The length 7
    // is given because the string constructor would otherwise stop at the first zero, after the
    // letter c.
    for (const std::string& plain :
         {WideToUtf8(u"s\u00E9cret-pass"), std::string("c\0r\0e\0t", 7)}) {
        EXPECT_EQ(bytes.find(plain), std::string::npos);
    }

    FreshPlugin loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.Settings().Proxy.Password, u"s\u00E9cret-pass");
}

TEST_F(SettingsStorage, UnreadableProxyPasswordLoadsEmpty) {
    FreshPlugin saved;
    ChangeEverything(saved);
    Save(saved);
    auto stored = store.Get(kProxy, u"Password");
    ASSERT_TRUE(stored);
    // One flipped bit in the last byte is enough to make the protected password unreadable.
    stored->bytes.back() ^= 1;
    store.Put(kProxy, u"Password", stored->type, stored->bytes);

    FreshPlugin loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.Settings().Proxy.Password, u"");
    // A neighbouring value still loads, so the damage costs the password and not the rest of the
    // proxy settings.
    EXPECT_EQ(loaded.Settings().Proxy.LoginName, u"updater");
}

// A console's link carries a text up to its first zero, so a password holding one loads only that
// far: the console then shows and sends back the very password the component holds.
TEST_F(SettingsStorage, ProxyPasswordHoldingAZeroLoadsToItAndCrossesTheLinkWhole) {
    using namespace std::string_view_literals;
    FreshPlugin saved;
    ChangeEverything(saved);
    // The sv literal keeps all 12 characters; a plain literal would be cut at the zero and assign
    // just the first five.
    saved.Settings().Proxy.Password = u"first\0second"sv;
    Save(saved);

    FreshPlugin loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.Settings().Proxy.Password, u"first");
    // Sends the loaded settings to a console and back again. Each reader gets a new stream made
    // from the bytes and length the writer produced, so nothing but the message itself passes
    // between them.
    MessageStream sent;
    loaded.Settings().Write(sent);
    MessageStream atTheConsole(sent.Data(), sent.TotalLength());
    PluginSettings console;
    console.Read(atTheConsole);
    MessageStream sentBack;
    console.Write(sentBack);
    MessageStream atTheEngine(sentBack.Data(), sentBack.TotalLength());
    PluginSettings applied;
    applied.Read(atTheEngine);
    EXPECT_EQ(applied.Proxy.Password, loaded.Settings().Proxy.Password);
    // Compares every part of the settings after the round trip, not the password alone.
    EXPECT_EQ(applied, loaded.Settings());
}

TEST_F(SettingsStorage, EmptyStoreKeepsTheDefaults) {
    FreshPlugin fresh;
    FreshPlugin loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.Settings(), fresh.Settings());
    EXPECT_EQ(loaded.Configuration().BasePath, fresh.Configuration().BasePath);
    EXPECT_EQ(loaded.Configuration().ScanThreads, 10u);
    // Loading reads and creates nothing: the root key must not exist afterwards.
    EXPECT_FALSE(store.HasKey(kRoot));
}

TEST_F(SettingsStorage, MissingValuesKeepTheirDefaults) {
    // One value under each of three keys, with no others beside it, so every key exists but is
    // incomplete.
    store.PutDword(kRoot, u"ScanQueueLength", 5);
    store.PutDword(kHttp, u"Enabled", 0);
    store.PutDword(kProxy, u"ProxyPort", 8080);
    FreshPlugin fresh;
    FreshPlugin loaded;
    loaded.LoadSettings();
    EXPECT_EQ(loaded.Configuration().ScanQueueLength, 5u);
    EXPECT_EQ(loaded.Configuration().HttpBufferHighWaterKB, 20u);
    EXPECT_EQ(loaded.Configuration().DBPath, fresh.Configuration().DBPath);
    // Built from the defaults with just the two stored values changed. Any other setting that a
    // load altered, for example by taking an absent value for 0, breaks the equality.
    PluginSettings expected = fresh.Settings();
    expected.Http.Enabled = false;
    expected.Proxy.ProxyPort = 8080;
    EXPECT_EQ(loaded.Settings(), expected);
}

struct ThreadCapCase {
    uint32_t stored;
    uint32_t loaded;
};

class ScanThreadCap : public SettingsStorage,
                      public ::testing::WithParamInterface<ThreadCapCase> {};

TEST_P(ScanThreadCap, StoredScanThreadsAreCappedAt32) {
    store.PutDword(kRoot, u"ScanThreads", GetParam().stored);
    FreshPlugin plugin;
    plugin.LoadSettings();
    EXPECT_EQ(plugin.Configuration().ScanThreads, GetParam().loaded);
}

// 32 and 33 lie on both sides of the cap. 4294967295 would be -1 as a signed number and slip below
// the cap in a signed comparison. 0 is loaded as it is, so the load sets no lower limit.
INSTANTIATE_TEST_SUITE_P(Values, ScanThreadCap,
                         ::testing::Values(ThreadCapCase{100, 32}, ThreadCapCase{0, 0},
                                           ThreadCapCase{4294967295u, 32}, ThreadCapCase{32, 32},
                                           ThreadCapCase{33, 32}, ThreadCapCase{5, 5}),
                         [](const auto& info) {
                             // Both numbers go into the name, as in Stored100Loaded32, because the
                             // names within a suite must differ.
                             return "Stored" + std::to_string(info.param.stored) + "Loaded" +
                                    std::to_string(info.param.loaded);
                         });

TEST_F(SettingsStorage, StoredResultActionLoadsUnderItsCode) {
    const std::u16string suspicious = std::u16string(kActions) + u"\\00000003";
    store.PutDword(suspicious, u"Action", 1);
    store.PutDword(suspicious, u"ResultCode", 3);
    // An entry for code 0, which the load has to drop even though it is well formed.
    store.PutDword(std::u16string(kActions) + u"\\00000000", u"Action", 1);
    FreshPlugin plugin;
    plugin.LoadSettings();
    const auto& entries = plugin.Settings().ResultActions.Entries;
    // Guards the calls of at(3) below, which would throw for a missing entry.
    ASSERT_TRUE(entries.contains(3));
    EXPECT_EQ(entries.at(3).Action, ScanAction::Allow);
    EXPECT_EQ(entries.at(3).ResultCode, 3);
    EXPECT_FALSE(entries.contains(0));  // clean results never block
    // The stored entry for 3 replaces the default one and the entry for 0 is ignored, so the
    // number stays at the six defaults.
    EXPECT_EQ(entries.size(), 6u);
}

TEST_F(SettingsStorage, RemovedEntriesDoNotComeBackAtTheNextLoad) {
    FreshPlugin plugin;
    plugin.Settings().ResultActions.Entries[11] = {11, u"", ScanAction::Block, false};
    plugin.Settings().Http.ResultPages.Pages = {{1, u"Virus.html"}, {3, u"Suspicious.html"}};
    // This first save must write both keys; without it the checks after the second save would hold
    // trivially.
    Save(plugin);
    plugin.Settings().ResultActions.Entries.erase(11);
    plugin.Settings().Http.ResultPages.Pages.erase(3);
    // A save has to delete the subkeys of entries that are gone as well as write the present ones.
    // A subkey left behind would bring its entry back at the next load.
    Save(plugin);
    EXPECT_FALSE(store.HasKey(std::u16string(kActions) + u"\\00000011"));
    EXPECT_FALSE(store.HasKey(std::u16string(kPages) + u"\\00000003"));

    FreshPlugin loaded;
    loaded.LoadSettings();
    EXPECT_FALSE(loaded.Settings().ResultActions.Entries.contains(11));
    EXPECT_EQ(loaded.Settings().Http.ResultPages.Pages,
              (std::map<uint32_t, std::u16string>{{1, u"Virus.html"}}));
}

// Subkeys and values that no save of the component writes: names the store reports whole but
// that hold a zero, a subkey name too long for the enumeration's buffer, odd value names. Each
// sits among the entries of a table; the store must load, save and load again the same, with the
// odd key and its values still in place.
struct OddName {
    // Becomes the end of the test's name, so it may hold letters and digits only.
    const char* name;
    std::u16string subkey;
    std::u16string valueName;
    std::optional<uint32_t> loadsAs;  // the code of the entry the key loads as
};

std::vector<OddName> OddNames() {
    using namespace std::string_view_literals;
    // 300 characters, chosen to exceed the enumeration's buffer both as a value name and as the
    // tail of a subkey name.
    const std::u16string longName(300, u'z');
    // The sv literals keep the zeros inside the names. In the second row the literal is split
    // after the zero, since an octal escape takes up to three digits and would swallow the first
    // two digits of the code. Rows with nullopt name keys that do not load as entries, rows for
    // 00000005 load under their proper code despite the odd values, and Notes, which has no
    // digits, loads as code 0.
    return {
        {"SubkeyNamedByAZero", std::u16string(u"\0"sv), u"Action", std::nullopt},
        {"SubkeyNameBeginningWithAZero",
         std::u16string(u"\0"
                        "00000004"sv),
         u"Action", std::nullopt},
        {"SubkeyNameWithAZeroAfterACode", std::u16string(u"00000004\0x"sv), u"Action",
         std::nullopt},
        {"SubkeyNameLongerThanTheBuffer", u"00000004" + longName, u"Action", std::nullopt},
        {"ValueNamedByAZero", u"00000005", std::u16string(u"\0"sv), 5},
        {"ValueNameBeginningWithAZero", u"00000005", std::u16string(u"\0Action"sv), 5},
        {"EmptyValueName", u"00000005", u"", 5},
        {"ValueNameLongerThanTheBuffer", u"00000005", longName, 5},
        {"SubkeyThatIsNoNumber", u"Notes", u"Action", 0},
    };
}

// Each odd name is tried in both tables that keep their entries in subkeys, the result actions and
// the page mappings.
class OddTableNames : public SettingsStorage,
                      public ::testing::WithParamInterface<std::tuple<const char16_t*, OddName>> {};

TEST_P(OddTableNames, LoadSaveAndLoadAgainAreEqualAndTheOddKeyStays) {
    const std::u16string table = std::get<0>(GetParam());
    const OddName& odd = std::get<1>(GetParam());
    const std::u16string oddPath = table + u"\\" + odd.subkey;
    // A number and a text are stored under the odd name, so the check at the end covers both
    // types.
    store.PutDword(oddPath, odd.valueName, 1);
    store.PutString(oddPath, odd.valueName + u"Text", u"kept");
    // Entries on both sides of the odd one in the store's order.
    for (const char16_t* code : {u"00000003", u"00000006"}) {
        // Writes the values of both tables, so that the same preparation serves either one: Action
        // matters to the result actions and Filename to the page mappings.
        store.PutDword(table + u"\\" + code, u"Action", 1);
        store.PutString(table + u"\\" + code, u"Filename", u"Virus.html");
    }

    FreshPlugin first;
    first.LoadSettings();
    // Checked right after the load, ahead of the check in TearDown, so a handle left open by
    // loading is not mistaken for one left by saving.
    EXPECT_EQ(store.OpenHandles(), 0u);
    Save(first);
    FreshPlugin second;
    second.LoadSettings();

    EXPECT_EQ(second.Settings(), first.Settings());
    const auto& entries = first.Settings().ResultActions.Entries;
    const auto& pages = first.Settings().Http.ResultPages.Pages;
    // The result actions keep their default entries beside the stored ones, so only codes 3 and 6
    // are checked there. The page mappings hold just what was stored, which allows an exact
    // comparison of the codes.
    if (table == kActions) {
        EXPECT_EQ(entries.at(3).Action, ScanAction::Allow);
        EXPECT_EQ(entries.at(6).Action, ScanAction::Allow);
    } else {
        EXPECT_EQ(pages.at(3), u"Virus.html");
        EXPECT_EQ(pages.at(6), u"Virus.html");
        // A key that opens by its name is an entry, even with odd values; one that does not is
        // none, and above all not the table's own key as the entry for 0.
        std::set<uint32_t> codes;
        for (const auto& [code, page] : pages) {
            codes.insert(code);
        }
        std::set<uint32_t> expected = {3, 6};
        // For Notes the codes are 0, 3 and 6, and for a key named 00000005 they are 3, 5 and 6. A
        // row with nullopt adds nothing.
        if (odd.loadsAs) {
            expected.insert(*odd.loadsAs);
        }
        EXPECT_EQ(codes, expected);
    }
    // The save between the two loads removes stale entries but must leave this key alone. The
    // bytes are the number 1, lowest byte first.
    const auto number = store.Get(oddPath, odd.valueName);
    ASSERT_TRUE(number);
    EXPECT_EQ(number->bytes, std::vector<unsigned char>({1, 0, 0, 0}));
    EXPECT_TRUE(store.Get(oddPath, odd.valueName + u"Text"));
}

INSTANTIATE_TEST_SUITE_P(EveryTable, OddTableNames,
                         ::testing::Combine(::testing::Values(kActions, kPages),
                                            ::testing::ValuesIn(OddNames())),
                         [](const auto& info) {
                             // Compares addresses, not text. This works because the parameter is a
                             // pointer to the very array it is compared with.
                             return std::string(std::get<0>(info.param) == kActions ? "Actions"
                                                                                    : "Pages") +
                                    std::get<1>(info.param).name;
                         });

TEST_F(SettingsStorage, StoredMappingToAnotherFileLoadsAsTheDefaultPage) {
    FreshPlugin saved;
    saved.Settings().Http.ResultPages.Pages = {{1, u"Virus.html"}, {3, u"Suspicious.html"}};
    Save(saved);
    // Replaces the saved page by a path that leads out of the folder. The load must not take it
    // over.
    store.PutString(std::u16string(kPages) + u"\\00000003", u"Filename", u"..\\QndEng.so");

    FreshPlugin loaded;
    loaded.LoadSettings();
    // Code 3 keeps its entry and gets the default page, so the result still has a page to show.
    EXPECT_EQ(loaded.Settings().Http.ResultPages.Pages,
              (std::map<uint32_t, std::u16string>{{1, u"Virus.html"}, {3, u"BlockPage.html"}}));
}

TEST_F(SettingsStorage, ScanTotalsAreSavedButNeverLoaded) {
    // Eight bytes, lowest first, which make a stored total of 9.
    store.Put(kRoot, u"TotalHTTPScans", kSettingTypeBinary, {9, 0, 0, 0, 0, 0, 0, 0});
    FreshPlugin plugin;
    plugin.LoadSettings();
    EXPECT_EQ(plugin.Counters().Value(StatisticsCounter::HttpScans), 0u);
    // Writes the plugin's own count of 0 over the stored 9, as the old total was neither taken
    // over nor added.
    plugin.SaveScanTotals();
    const auto total = store.Get(kRoot, u"TotalHTTPScans");
    ASSERT_TRUE(total);
    EXPECT_EQ(total->bytes, std::vector<unsigned char>(8, 0));
}

TEST_F(SettingsStorage, FailedRootOpenIsReturnedBySave) {
    // Every part of a save lies below the root key, so the error from opening it has to reach the
    // caller unchanged.
    store.FailEntry("OpenKey", kSettingAccessDenied);
    FreshPlugin plugin;
    // Takes the lock by hand because the Save helper expects success.
    const WriteLockGuard lock(plugin.SettingsLock());
    EXPECT_EQ(plugin.SaveSettings(), kSettingAccessDenied);
}

}  // namespace
}  // namespace qnd::test
