// The console protocol against the loaded component, through a console peer as the host links
// one. The component is loaded from a scratch folder of its own, so its block pages live there.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/host/MessageStream.h"
#include "outside/host/ConsolePeer.h"
#include "outside/host/FakeHost.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/SettingsStoreFake.h"
#include "outside/host/UdbFake.h"
#include "platform/TextConversion.h"
#include "protocol/ConsoleMessageCode.h"
#include "protocol/DetectionStatistics.h"
#include "protocol/PluginSettings.h"
#include "tests/scanner/EngineHostTest.h"
#include "tests/support/ScratchFolder.h"

namespace qnd::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Code = ConsoleMessageCode;

// AViewOnlyConsoleNeverReceivesThePassword searches the raw received bytes for this text.
constexpr char16_t kPassword[] = u"Pr0xy-S3cret!";
constexpr ConnectionId kAdminConnection = 50;
constexpr ConnectionId kSenderConnection = 60;
constexpr ConnectionId kObserverConnection = 70;

uint16_t CodeOf(Code code) {
    return static_cast<uint16_t>(code);
}

// A message with a code and no body, which is already complete for the plain requests.
MessageStream Message(Code code) {
    MessageStream stream;
    stream.SetMessageCode(CodeOf(code));
    return stream;
}

MessageStream SettingsMessage(const PluginSettings& settings) {
    MessageStream stream = Message(kMessageSettings);
    settings.Write(stream);
    return stream;
}

MessageStream PageMessage(Code code, const std::u16string& name, const std::u16string& html) {
    MessageStream stream = Message(code);
    stream.WriteWideString(name);
    // Only saving carries the page's content. For any other code the html argument is left out,
    // which a test below uses to build a save message without content.
    if (code == kMessageSaveBlockPage) {
        stream.WriteWideString(html);
    }
    return stream;
}

// Reads past the statistics and checks their layout on the way, since a wrong tag or a missing
// field raises the stream error. The one buffer serves the nine 8-byte counters and the closing
// 16-byte value.
void SkipStatisticsBlock(MessageStream& stream) {
    std::array<uint8_t, 16> bytes{};
    for (int counter = 0; counter < 9; ++counter) {
        stream.ReadBytes(bytes.data(), 8);
    }
    stream.ReadByte();
    for (int value = 0; value < 3; ++value) {
        stream.ReadUInt32();
    }
    stream.ReadWideString();
    stream.ReadBytes(bytes.data(), 16);
    DetectionStatistics detections;
    detections.Read(stream);
    detections.Read(stream);
}

struct FullState {
    PluginSettings settings;
    std::array<uint32_t, 3> rights{};
};

// Fields have to be read in the order they were written, so those the tests do not look at are
// read and thrown away to reach the settings and the rights. The stream is taken by value: reading
// moves the position of the copy, and the caller's message can be read again.
FullState ReadFullState(MessageStream stream) {
    FullState state;
    std::array<uint8_t, 16> bytes{};
    for (int flag = 0; flag < 3; ++flag) {
        stream.ReadByte();
    }
    for (int text = 0; text < 5; ++text) {
        stream.ReadWideString();
    }
    for (int value = 0; value < 2; ++value) {
        stream.ReadUInt32();
    }
    stream.ReadByte();
    for (int value = 0; value < 3; ++value) {
        stream.ReadUInt32();
    }
    stream.ReadBytes(bytes.data(), 16);
    state.settings.Read(stream);
    SkipStatisticsBlock(stream);
    for (uint32_t& right : state.rights) {
        right = stream.ReadUInt32();
    }
    // Anything left over would mean that the engine sends more than this layout knows.
    EXPECT_EQ(stream.ReadPosition(), stream.TotalLength());
    return state;
}

PluginSettings ReadSettings(MessageStream stream) {
    PluginSettings settings;
    settings.Read(stream);
    EXPECT_EQ(stream.ReadPosition(), stream.TotalLength());
    return settings;
}

// The block as it goes over the link, header included; its first four bytes are the announced
// length.
std::vector<uint8_t> BytesOf(const MessageStream& stream) {
    return {stream.Data(), stream.Data() + stream.TotalLength()};
}

bool Contains(const std::vector<uint8_t>& haystack, const std::string& needle) {
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) !=
           haystack.end();
}

// The low byte of a unit comes first, as in the texts on the link: 'P' gives 50 00 and the euro
// sign, 0x20AC, gives AC 20.
std::string Utf16Bytes(const std::u16string& text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// Every file below the folder with its content; links are listed with their target.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keyed by relative path, so two snapshots compare equal whatever order the folder is walked
    // in. Folders themselves are not listed.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Links have to be asked about first, because is_regular_file follows a link and would
        // list the target's content as the link's own.
        if (entry.is_symlink()) {
            files[name] = "link to " + fs::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            files[name] = ReadWholeFile(entry.path().string());
        }
    }
    return files;
}

// Public, so that the table of cases can look at the fakes.
class ConsoleProtocol : public ::testing::Test {
  public:
    ConsoleProtocol() {
        // A fault that the fake host reports fails the running test.
        host.SetFaultHandler([](const std::string& fault) { ADD_FAILURE() << fault; });
    }

    // The key path is set and the module folder filled before the component is loaded from it. The
    // fakes are offered next, and only then can a console connect. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        ::setenv("QND_PROTECTION_KEY_FILE", (scratch / "keys/protection.key").c_str(), 1);
        // This file lies beside the module folder, as the target for names and links that lead out
        // of it.
        scratch.Write("outside.html", "<p>outside</p>");
        scratch.Write("module/BlockPage.html", "<p>default</p>");
        scratch.Write("module/Virus.html", "<p>virus</p>");
        scratch.Write("module/Other.html", "<p>other</p>");
        scratch.Write("module/libhelper.so", "library");
        fs::copy_file(kEngineLibrary, module() / "QndEng.so");
        ASSERT_EQ(host.Load((module() / "QndEng.so").string()), 0u);
        host.Offer(logging);
        host.Offer(store);
        host.Offer(communications);
        host.Offer(permissions);
        host.Offer(udb);

        // Right 1 is needed twice: the full state carries the password only for its holder, and
        // only its holder's settings are accepted.
        ConsolePeer& admin = Connect(kAdminConnection, {1});
        initial = ReadFullState(Request(admin, kMessageStateRequest, kMessageFullState));
        PluginSettings changed = initial.settings;
        changed.Proxy.Password = kPassword;
        // Two result codes share Virus.html, so deleting that page has to change more than one
        // mapping, while code 8 shows that others stay.
        changed.Http.ResultPages.Pages = {
            {1, u"Virus.html"}, {3, u"Virus.html"}, {8, u"Other.html"}};
        admin.Send(SettingsMessage(changed));
        // The broadcast shows that the settings have been taken over. From here on
        // initial.settings is what the engine holds, password included, and tests compare against
        // it.
        ASSERT_TRUE(admin.WaitFor(CodeOf(kMessageSettings), 1s));
        initial.settings = changed;
    }

    // No update thread of the component may outlive the fakes.
    void TearDown() override { host.Stop(); }

    fs::path module() const { return scratch.Path() / "module"; }

    // A console whose user holds right 0 and the others given.
    ConsolePeer& Connect(ConnectionId connection, const std::vector<uint32_t>& rights) {
        // Each call adds a user of the same name and SID; the rights are granted to the handle
        // that AddUser returns.
        const UserHandle user = udb.AddUser(u"console user", u"S-1-5-21-7");
        permissions.Grant(user, 0);
        for (uint32_t right : rights) {
            permissions.Grant(user, right);
        }
        auto& peer =
            peers.emplace_back(std::make_unique<ConsolePeer>(host, communications, connection));
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(peer->Connect(user));
        return *peer;
    }

    // Sends a message without a body and waits up to a second for the reply. Without one the test
    // is marked as failed and an empty message is returned, so a caller that reads fields from it
    // gets the stream error.
    MessageStream Request(ConsolePeer& peer, Code request, Code reply) {
        EXPECT_EQ(peer.Send(Message(request)), 1);
        std::optional<MessageStream> answer = peer.WaitFor(CodeOf(reply), 1s);
        if (!answer) {
            ADD_FAILURE() << "no answer " << CodeOf(reply);
            return Message(reply);
        }
        return *answer;
    }

    // The engine's settings as a console that may change them sees them.
    PluginSettings CurrentSettings() {
        // The first peer is the admin console from SetUp. Its requests do not show up among the
        // messages of the sender or observer, so an effect may call this before their lists are
        // compared.
        return ReadFullState(Request(*peers.front(), kMessageStateRequest, kMessageFullState))
            .settings;
    }

    // Counts the log lines that contain the text, whatever their level, since the start of the
    // test. Callers therefore compare with a running total.
    size_t ErrorLines(const std::string& containing) const {
        const auto lines = logging.Lines();
        return std::count_if(lines.begin(), lines.end(), [&](const LoggingFake::Line& line) {
            return WideToUtf8(line.message).find(containing) != std::string::npos;
        });
    }

    ScratchFolder scratch;
    FakeHost host;
    LoggingFake logging;
    SettingsStoreFake store;
    HostCommunicationsFake communications;
    PermissionsFake permissions;
    UdbFake udb;
    // Declared after the host and the communications that the peers were built with, so the peers
    // are destroyed first. The pointers keep the references that Connect returned valid when the
    // vector grows.
    std::vector<std::unique_ptr<ConsolePeer>> peers;
    FullState initial;
};

// One message from a console with the given rights besides right 0, what it and a view-only
// console receive, and what changed.
struct MessageCase {
    const char* label;
    std::vector<uint32_t> rights;
    // A function and not a list, because the table is built before any fixture exists and the
    // messages may depend on the settings read in SetUp.
    std::function<std::vector<MessageStream>(const FullState& initial)> messages;
    std::vector<Code> senderGets;
    std::vector<Code> observerGets;
    // May be null. It runs before the lists of received codes are compared, so it is also the
    // place to wait for messages that arrive later.
    std::function<void(ConsoleProtocol& test, ConsolePeer& sender, ConsolePeer& observer)> effect;
};

// GoogleTest finds this by argument-dependent lookup and prints the label in place of the raw
// bytes of the case.
void PrintTo(const MessageCase& c, std::ostream* out) {
    *out << c.label;
}

// Mixes changes that are accepted with others that are not: the queue switch and code 6 are taken
// over, the folder is ignored, and the name for code 5 leads out of the folder and is replaced by
// BlockPage.html.
PluginSettings ConsoleChanges(const FullState& initial) {
    PluginSettings changed = initial.settings;
    changed.Mail.ScanSMTPQueue = false;
    changed.Http.BlockPages.Folder = u"\\tmp\\elsewhere";
    changed.Http.ResultPages.Pages[5] = u"..\\libhelper.so";
    changed.Http.ResultPages.Pages[6] = u"Other.html";
    return changed;
}

std::vector<MessageStream> One(MessageStream stream) {
    std::vector<MessageStream> messages;
    messages.push_back(std::move(stream));
    return messages;
}

// Right 0 is granted by Connect in all cases. Right 1 covers settings, block pages and the sight
// of the password; right 2 covers starting an update. Several cases hold just the other right, to
// show that one does not stand in for the other.
const MessageCase kMessageCases[] = {
    {"StateRequestReportsTheRawRightsAndHidesThePassword",
     {2},
     [](const FullState&) { return One(Message(kMessageStateRequest)); },
     {kMessageFullState},
     {},
     [](ConsoleProtocol& test, ConsolePeer& sender, ConsolePeer&) {
         // There is no wait, so the reply must have arrived by the time Send returns. If it has
         // not, at(0) throws and the test fails.
         const FullState state = ReadFullState(sender.Received().at(0));
         // The rights arrive as raw numbers, so only zero or not zero is checked.
         EXPECT_NE(state.rights[0], 0u);
         EXPECT_EQ(state.rights[1], 0u);
         EXPECT_NE(state.rights[2], 0u);
         EXPECT_EQ(state.settings.Proxy.Password, u"");
         // Only the password is blanked; the rest of the settings still has to be reported in
         // full.
         PluginSettings expected = test.initial.settings;
         expected.Proxy.Password.clear();
         EXPECT_EQ(state.settings, expected);
     }},
    {"StateRequestFromASettingsChangerCarriesThePassword",
     {1},
     [](const FullState&) { return One(Message(kMessageStateRequest)); },
     {kMessageFullState},
     {},
     [](ConsoleProtocol& test, ConsolePeer& sender, ConsolePeer&) {
         const FullState state = ReadFullState(sender.Received().at(0));
         EXPECT_EQ(state.settings, test.initial.settings);
         EXPECT_NE(state.rights[1], 0u);
         EXPECT_EQ(state.rights[2], 0u);
     }},
    {"UpdateRequestWithoutRightTwoStartsNothing",
     {1},
     [](const FullState&) { return One(Message(kMessageUpdateNow)); },
     {},
     {},
     [](ConsoleProtocol&, ConsolePeer&, ConsolePeer& observer) {
         // That nothing happens can only be shown by waiting a while. Watching the observer is
         // enough, since the start of an update is told to every console.
         EXPECT_FALSE(observer.WaitFor(kMessageUpdateStarted, 200ms));
     }},
    {"UpdateRequestWithRightTwoStartsAnUpdateThatEveryConsoleHears",
     {2},
     [](const FullState&) { return One(Message(kMessageUpdateNow)); },
     {kMessageUpdateStarted, kMessageUpdateFinished},
     {kMessageUpdateStarted, kMessageUpdateFinished},
     [](ConsoleProtocol&, ConsolePeer&, ConsolePeer& observer) {
         // Without this wait the lists would be compared while the update is still running.
         EXPECT_TRUE(observer.WaitFor(kMessageUpdateFinished, 5s));
     }},
    {"StatisticsRequestIsAnsweredWithTheBlock",
     {},
     [](const FullState&) { return One(Message(kMessageStatisticsRequest)); },
     {kMessageStatistics},
     {},
     [](ConsoleProtocol&, ConsolePeer& sender, ConsolePeer&) {
         // A copy, because reading moves the position and Received is not to be changed.
         MessageStream reply = sender.Received().at(0);
         SkipStatisticsBlock(reply);
         EXPECT_EQ(reply.ReadPosition(), reply.TotalLength());
     }},
    {"SettingsWithoutRightOneChangeNothing",
     {2},
     [](const FullState& initial) { return One(SettingsMessage(ConsoleChanges(initial))); },
     {},
     {},
     [](ConsoleProtocol& test, ConsolePeer&, ConsolePeer&) {
         EXPECT_EQ(test.CurrentSettings(), test.initial.settings);
     }},
    {"SettingsWithRightOneAreAppliedStoredAndBroadcastToEveryConsole",
     {1},
     [](const FullState& initial) { return One(SettingsMessage(ConsoleChanges(initial))); },
     {kMessageSettings},
     {kMessageSettings},
     [](ConsoleProtocol& test, ConsolePeer& sender, ConsolePeer& observer) {
         // Starts from what was sent and puts back the two values that the engine does not accept.
         PluginSettings expected = ConsoleChanges(test.initial);
         expected.Http.BlockPages.Folder = test.initial.settings.Http.BlockPages.Folder;
         expected.Http.ResultPages.Pages[5] = u"BlockPage.html";
         EXPECT_EQ(ReadSettings(sender.Received().at(0)), expected);
         EXPECT_EQ(test.CurrentSettings(), expected);
         // The observer lacks right 1, so the same broadcast reaches it with the password blanked.
         expected.Proxy.Password.clear();
         EXPECT_EQ(ReadSettings(observer.Received().at(0)), expected);
         // The store keeps each mapping under its code written with eight digits, so the accepted
         // code 6 is found under 00000006.
         EXPECT_TRUE(
             test.store.Get(u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings\\Result Page "
                            u"Mappings\\00000006",
                            u"Filename"));
     }},
    {"SavingWithoutRightOneAnswersZeroAndWritesNothing",
     {2},
     [](const FullState&) {
         return One(PageMessage(kMessageSaveBlockPage, u"New.html", u"<p>new</p>"));
     },
     {kMessageBlockPageSaved},
     {},
     [](ConsoleProtocol& test, ConsolePeer& sender, ConsolePeer&) {
         // A refused save is still answered, with 0, whereas a refused delete gets no reply.
         EXPECT_EQ(sender.Received().at(0).ReadUInt32(), 0u);
         EXPECT_FALSE(fs::exists(test.module() / "New.html"));
     }},
    {"SavingWithRightOneWritesTheUtf8PageAndAnswersOne",
     {1},
     [](const FullState&) {
         return One(
             PageMessage(kMessageSaveBlockPage, u"New.html", u"<p>gr\u00FC\u00DFe \u20AC</p>"));
     },
     {kMessageBlockPageSaved},
     {},
     [](ConsoleProtocol& test, ConsolePeer& sender, ConsolePeer&) {
         EXPECT_EQ(sender.Received().at(0).ReadUInt32(), 1u);
         // The umlaut and the sharp s take two bytes each and the euro sign three, with no byte
         // order mark in front. The literal is split after 9F because the letter e would otherwise
         // be read as another digit of the escape.
         EXPECT_EQ(ReadWholeFile((test.module() / "New.html").string()),
                   "<p>gr\xC3\xBC\xC3\x9F"
                   "e \xE2\x82\xAC</p>");
         EXPECT_TRUE(test.CurrentSettings().Http.BlockPages.Pages.Contains(u"New.html"));
     }},
    {"ACountedPageTextIsWrittenWithEveryUnit",
     {1},
     [](const FullState&) {
         MessageStream stream = Message(kMessageSaveBlockPage);
         stream.WriteWideString(u"Nul.html");
         // The length is given because the literal would otherwise end at its NUL: four units
         // before it, the NUL itself and five after make 10. The reader has to go by the count,
         // and the file gets 10 bytes.
         stream.WriteCountedWideString(std::u16string(u"<p>a\0b</p>", 10));
         return One(stream);
     },
     {kMessageBlockPageSaved},
     {},
     [](ConsoleProtocol& test, ConsolePeer& sender, ConsolePeer&) {
         EXPECT_EQ(sender.Received().at(0).ReadUInt32(), 1u);
         EXPECT_EQ(ReadWholeFile((test.module() / "Nul.html").string()),
                   std::string("<p>a\0b</p>", 10));
     }},
    {"DeletingWithoutRightOneChangesNothing",
     {2},
     [](const FullState&) { return One(PageMessage(kMessageDeleteBlockPage, u"Virus.html", u"")); },
     {},
     {},
     [](ConsoleProtocol& test, ConsolePeer&, ConsolePeer&) {
         EXPECT_TRUE(fs::exists(test.module() / "Virus.html"));
     }},
    {"DeletingAMappedPageUnmapsItAndBroadcastsTheSettings",
     {1},
     [](const FullState&) { return One(PageMessage(kMessageDeleteBlockPage, u"Virus.html", u"")); },
     {kMessageSettings},
     {kMessageSettings},
     [](ConsoleProtocol& test, ConsolePeer& sender, ConsolePeer&) {
         EXPECT_FALSE(fs::exists(test.module() / "Virus.html"));
         const PluginSettings settings = ReadSettings(sender.Received().at(0));
         // Both codes that pointed to the deleted page fall back to BlockPage.html, and code 8
         // keeps its page.
         EXPECT_EQ(settings.Http.ResultPages.Pages,
                   (std::map<uint32_t, std::u16string>{
                       {1, u"BlockPage.html"}, {3, u"BlockPage.html"}, {8, u"Other.html"}}));
         EXPECT_FALSE(settings.Http.BlockPages.Pages.Contains(u"Virus.html"));
         EXPECT_TRUE(settings.Http.BlockPages.Pages.Contains(u"Other.html"));
     }},
    {"DeletingAMissingPageSendsNothing",
     {1},
     [](const FullState&) {
         return One(PageMessage(kMessageDeleteBlockPage, u"Missing.html", u""));
     },
     {},
     {},
     nullptr},
    {"TheEnginesOwnAndUnknownCodesAreIgnored",
     {1, 2},
     [](const FullState&) {
         std::vector<MessageStream> messages;
         // The sender holds rights 1 and 2, so a missing right cannot be why these are ignored.
         // Each message carries one well-formed number.
         for (uint16_t code : {1, 4, 10, 100, 101, 102, 103, 201, 999}) {
             MessageStream stream;
             stream.SetMessageCode(code);
             stream.WriteUInt32(1);
             messages.push_back(stream);
         }
         return messages;
     },
     {},
     {},
     [](ConsoleProtocol& test, ConsolePeer&, ConsolePeer&) {
         EXPECT_EQ(test.CurrentSettings(), test.initial.settings);
     }},
};

// Kept apart from ConsoleProtocol so that the TEST_F cases below can use the fixture without a
// parameter.
class ConsoleMessages : public ConsoleProtocol,
                        public ::testing::WithParamInterface<MessageCase> {};

// Both consoles are connected before the first message goes out, so a broadcast can reach them
// both.
TEST_P(ConsoleMessages, RightsDecideTheEffectAndTheReplies) {
    const MessageCase& c = GetParam();
    ConsolePeer& sender = Connect(kSenderConnection, c.rights);
    ConsolePeer& observer = Connect(kObserverConnection, {});
    for (const MessageStream& message : c.messages(initial)) {
        EXPECT_EQ(sender.Send(message), 1);
    }
    // Lists the codes in order of arrival, so a surplus, missing or misplaced message fails the
    // comparison.
    const auto codes = [](const ConsolePeer& peer) {
        std::vector<Code> received;
        for (const MessageStream& message : peer.Received()) {
            received.push_back(static_cast<Code>(message.GetMessageCode()));
        }
        return received;
    };
    if (c.effect) {
        c.effect(*this, sender, observer);
    }
    EXPECT_EQ(codes(sender), c.senderGets);
    EXPECT_EQ(codes(observer), c.observerGets);
    // A message refused for its rights or its unknown code is not logged as dropped; that word
    // belongs to blocks that cannot be read.
    EXPECT_EQ(ErrorLines("dropped"), 0u);
}

// The labels become test names, so they have to be unique and made of letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(ByMessageAndRights, ConsoleMessages, ::testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A settings message cut inside its proxy record, with its announced length made to match.
std::vector<uint8_t> SettingsCutInProxy(const PluginSettings& settings) {
    // Writes the records that come before the proxy, to learn where the proxy begins. Six bytes
    // more cover its two flags, at two bytes each with the tag, and two bytes of the address text.
    MessageStream withoutProxy = Message(kMessageSettings);
    settings.Http.Write(withoutProxy);
    settings.Mail.Write(withoutProxy);
    settings.ResultActions.Write(withoutProxy);
    settings.Options.Write(withoutProxy);
    std::vector<uint8_t> block = BytesOf(SettingsMessage(settings));
    block.resize(withoutProxy.TotalLength() + 6);
    const auto size = static_cast<uint32_t>(block.size());
    // The announced length is rewritten with the high byte first, 300 becoming 00 00 01 2C. With
    // the old length the block would count as shorter than announced, and the cut inside the
    // record would go untested.
    block[0] = static_cast<uint8_t>(size >> 24);
    block[1] = static_cast<uint8_t>(size >> 16);
    block[2] = static_cast<uint8_t>(size >> 8);
    block[3] = static_cast<uint8_t>(size);
    return block;
}

TEST_F(ConsoleProtocol, BlocksThatCannotBeReadWholeAreDroppedWithALogLine) {
    ConsolePeer& sender = Connect(kSenderConnection, {1});
    // The mail switch lies before the cut and the proxy address behind it. Neither may take
    // effect, so the settings must be read whole before any part is applied.
    PluginSettings changed = initial.settings;
    changed.Mail.ScanPOP3Protocol = false;
    changed.Proxy.Address = u"elsewhere.example";
    std::vector<uint8_t> announcedLonger = BytesOf(SettingsMessage(changed));
    // Here the announced length stays as it was while the last three bytes are missing.
    announcedLonger.resize(announcedLonger.size() - 3);
    MessageStream wrongTag = Message(kMessageSaveBlockPage);
    wrongTag.WriteUInt32(7);
    wrongTag.WriteWideString(u"<p>x</p>");
    MessageStream nameOnly = PageMessage(kMessageDeleteBlockPage, u"Virus.html", u"");
    // Built as a delete message, which holds the name alone, and then relabelled as a save.
    nameOnly.SetMessageCode(CodeOf(kMessageSaveBlockPage));

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> blocks = {
        {"settings cut inside the proxy record", SettingsCutInProxy(changed)},
        {"settings shorter than announced", announcedLonger},
        {"page name of the wrong type", BytesOf(wrongTag)},
        {"page without its content", BytesOf(nameOnly)},
        {"announced length below the header", {0, 0, 0, 4, 0, 0, 0, 0, 0, 5}},
        {"shorter than a length", {0, 0, 0}},
        {"empty", {}},
    };
    size_t dropped = 0;
    for (const auto& [label, block] : blocks) {
        EXPECT_EQ(sender.SendBlock(block), 1) << label;
        // Exactly one more line for each block, so a block that is logged twice or not at all is
        // noticed at its own label.
        EXPECT_EQ(ErrorLines("dropped"), ++dropped) << label;
    }
    EXPECT_TRUE(communications.Sends().size() > 0);
    // Even the unreadable save messages get no answer, unlike a save that is read and refused.
    EXPECT_EQ(sender.Received().size(), 0u);
    EXPECT_EQ(ReadFullState(Request(sender, kMessageStateRequest, kMessageFullState)).settings,
              initial.settings);
    EXPECT_TRUE(fs::exists(module() / "Virus.html"));
}

// The password could reach the viewer in three ways, and the test takes each: the full state, the
// broadcast after a settings change and the broadcast after a page is deleted.
TEST_F(ConsoleProtocol, AViewOnlyConsoleNeverReceivesThePassword) {
    ConsolePeer& viewer = Connect(kObserverConnection, {2});
    ConsolePeer& changer = Connect(kSenderConnection, {1});
    Request(viewer, kMessageStateRequest, kMessageFullState);
    changer.Send(SettingsMessage(initial.settings));
    ASSERT_TRUE(viewer.WaitFor(CodeOf(kMessageSettings), 1s));
    changer.Send(PageMessage(kMessageDeleteBlockPage, u"Other.html", u""));
    ASSERT_TRUE(viewer.WaitFor(CodeOf(kMessageSettings), 1s));

    for (const std::string& form : {Utf16Bytes(kPassword), WideToUtf8(kPassword)}) {
        EXPECT_FALSE(Contains(viewer.ReceivedBytes(), form));
    }
    // The counter-check: the changer does receive the password in this form, so the search above
    // would have found it.
    EXPECT_TRUE(Contains(changer.ReceivedBytes(), Utf16Bytes(kPassword)));
}

TEST_F(ConsoleProtocol, PageNamesOutsideTheFolderOrNotPagesAreRefused) {
    ConsolePeer& sender = Connect(kSenderConnection, {1});
    // Taken from the scratch folder and not just the module folder, so that a write to
    // outside.html would show as well.
    const auto before = Snapshot(scratch.Path());
    // Files that are not pages, paths with either separator, a drive prefix, a bare extension, a
    // wrong one, control characters and a noncharacter. The last name has 129 units and is refused
    // for its length alone.
    const std::u16string names[] = {
        u"QndEng.so",
        u"libhelper.so",
        u"..\\outside.html",
        u"../outside.html",
        u"module/Virus.html",
        u"/tmp/escape.html",
        u"C:Virus.html",
        u"..",
        u"",
        u".html",
        u"Virus.htm",
        u"Virus.html\n",
        u"Virus.html:stream",
        u"..\\..\\escape.html",
        u"next\u0085line.html",
        u"non\uFFFF.html",
        std::u16string(124, u'a') + u".html",
    };
    size_t refusals = 0;
    for (const std::u16string& name : names) {
        sender.Send(PageMessage(kMessageSaveBlockPage, name, u"<p>overwritten</p>"));
        const std::optional<MessageStream> reply =
            sender.WaitFor(CodeOf(kMessageBlockPageSaved), 1s);
        ASSERT_TRUE(reply) << WideToUtf8(name);
        MessageStream answer = *reply;
        EXPECT_EQ(answer.ReadUInt32(), 0u) << WideToUtf8(name);
        sender.Send(PageMessage(kMessageDeleteBlockPage, name, u""));
        // The save and the delete log one line each, so after the third name the total is 6.
        refusals += 2;
        EXPECT_EQ(ErrorLines("block page"), refusals) << WideToUtf8(name);
    }
    // One reply for each name: the saves are answered and the refused deletes are not.
    EXPECT_EQ(sender.Received().size(), std::size(names));
    EXPECT_EQ(Snapshot(scratch.Path()), before);
}

// Writing through the link would overwrite the file outside the folder. The save has to put a
// regular file in the link's place and leave the target as it was.
TEST_F(ConsoleProtocol, SavingOverALinkReplacesTheLinkAndNotWhatItPointsTo) {
    ConsolePeer& sender = Connect(kSenderConnection, {1});
    fs::create_symlink(scratch.Path() / "outside.html", module() / "Link.html");
    sender.Send(PageMessage(kMessageSaveBlockPage, u"Link.html", u"<p>page</p>"));
    std::optional<MessageStream> reply = sender.WaitFor(CodeOf(kMessageBlockPageSaved), 1s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->ReadUInt32(), 1u);
    EXPECT_EQ(ReadWholeFile(scratch / "outside.html"), "<p>outside</p>");
    EXPECT_FALSE(fs::is_symlink(module() / "Link.html"));
    EXPECT_EQ(ReadWholeFile((module() / "Link.html").string()), "<p>page</p>");
}

TEST_F(ConsoleProtocol, PageNamesMatchTheStoredFileInAnyCase) {
    ConsolePeer& sender = Connect(kSenderConnection, {1});
    sender.Send(PageMessage(kMessageSaveBlockPage, u"OTHER.HTML", u"<p>again</p>"));
    std::optional<MessageStream> reply = sender.WaitFor(CodeOf(kMessageBlockPageSaved), 1s);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->ReadUInt32(), 1u);
    EXPECT_EQ(ReadWholeFile((module() / "Other.html").string()), "<p>again</p>");
    // A second file that differs only in case would leave two pages answering to one name.
    EXPECT_FALSE(fs::exists(module() / "OTHER.HTML"));

    PluginSettings otherSpelling = initial.settings;
    // A mapping may spell the page differently from the file. The delete below uses a third
    // spelling and still has to undo this mapping along with codes 1 and 3.
    otherSpelling.Http.ResultPages.Pages[5] = u"VIRUS.html";
    sender.Send(SettingsMessage(otherSpelling));
    ASSERT_TRUE(sender.WaitFor(CodeOf(kMessageSettings), 1s));

    sender.Send(PageMessage(kMessageDeleteBlockPage, u"virus.HTML", u""));
    // This must be the broadcast that follows the delete; the one awaited before it still maps
    // code 1 to Virus.html.
    const std::optional<MessageStream> settings = sender.WaitFor(CodeOf(kMessageSettings), 1s);
    ASSERT_TRUE(settings);
    EXPECT_FALSE(fs::exists(module() / "Virus.html"));
    const PluginSettings after = ReadSettings(*settings);
    EXPECT_EQ(after.Http.ResultPages.Pages.at(1), u"BlockPage.html");
    EXPECT_EQ(after.Http.ResultPages.Pages.at(3), u"BlockPage.html");
    EXPECT_EQ(after.Http.ResultPages.Pages.at(5), u"BlockPage.html");
    // Of the three pages written in SetUp, BlockPage.html and Other.html remain; saving under
    // another spelling added no entry.
    EXPECT_EQ(after.Http.BlockPages.Pages.Entries().size(), 2u);
}

}  // namespace
}  // namespace qnd::test
