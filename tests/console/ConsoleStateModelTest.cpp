/*
 * These tests drive ConsoleStateModel from both of its sides. Engine messages go into
 * HandleEngineMessage, and the tests compare the resulting Snapshot() and the window message
 * posted to a recording panel, which arrives only once DispatchPostedMessages has run. Block page
 * requests go out through a fake host link, and the tests check the bytes sent and the result
 * returned after waiting for an answer. Some fixtures deliver those answers from a second thread,
 * on time, late or not at all. Malformed messages must leave the state and the panel untouched.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "console/ConsolePanel.h"
#include "console/ConsoleStateModel.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/HostCommunications.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "outside/host/SerialExecutor.h"
#include "platform/ui/Window.h"
#include "tests/console/EngineMessages.h"

namespace qnd::test {
namespace {

// A window message as the panel received it. In the engine reports, first is the message code and
// second a value that depends on the code, such as the result for 102 or the saved flag for 201.
struct Posted {
    uint32_t message;
    uintptr_t first;
    intptr_t second;
    bool operator==(const Posted&) const = default;
};

void PrintTo(const Posted& posted, std::ostream* out) {
    *out << "(" << posted.message << ", " << posted.first << ", " << posted.second << ")";
}

// Records what reaches it and keeps the update-event copies it is handed, as the panel owns them.
class RecordingPanel : public Window {
  public:
    // The handle must exist before the model posts, since posted messages are addressed to a
    // window.
    RecordingPanel() { CreateHandle(); }
    // For code 101, second carries the address of a heap copy that now belongs to the receiver. It
    // goes into a unique_ptr and is recorded as 1, because a test cannot predict an address. A
    // null pointer is recorded as 0, so a missing copy still fails the comparison with {2023, 101,
    // 1}.
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) override {
        if (message == kEngineReportWindowMessage && first == 101 && second != 0) {
            eventCopies.emplace_back(reinterpret_cast<UpdateEventCopy*>(second));
            second = 1;
        }
        posted.push_back({message, first, second});
        return 0;
    }
    std::vector<Posted> posted;
    std::vector<std::unique_ptr<UpdateEventCopy>> eventCopies;
};

// The message as it would arrive with its last byte missing.
MessageStream CutShort(const MessageStream& stream) {
    return MessageStream(stream.Data(), stream.TotalLength() - 1);
}

// Compares with a newly built state, so the check follows the defaults if they change.
// DataListAvailable is left out, as it is set by an offered interface and not by an engine
// message.
void ExpectStateAsConstructed(const ConsoleState& state) {
    const ConsoleState fresh;
    EXPECT_EQ(state.Engine, fresh.Engine);
    EXPECT_EQ(state.Configuration, fresh.Configuration);
    EXPECT_EQ(state.Database, fresh.Database);
    EXPECT_EQ(state.Settings, fresh.Settings);
    EXPECT_EQ(state.Activity, fresh.Activity);
    EXPECT_EQ(state.Rights, fresh.Rights);
}

// Gives each test its own model and a live panel to post to. The model is separate from
// ConsoleStateModel::Instance(), so nothing carries over from one test to the next through it.
class ConsoleStateModelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto owned = std::make_unique<RecordingPanel>();
        // The plain pointer is taken before ownership moves away. It is valid until ReleasePanel()
        // runs, after which a test must not use panel or Handle().
        panel = owned.get();
        KeepPanel(std::move(owned));
    }
    // Some tests have already released the panel by this point, so ReleasePanel() must accept
    // being called with none left.
    void TearDown() override { ReleasePanel(); }

    // Takes the stream by value because handling needs a stream it can change, while callers may
    // pass a const or temporary one. It returns everything the panel has received so far, not just
    // the posts of this call.
    std::vector<Posted> Handle(MessageStream stream) {
        model.HandleEngineMessage(1, stream);
        // Posting only queues the message. Without this step the panel's list would still be
        // empty.
        DispatchPostedMessages();
        return panel->posted;
    }

    ConsoleStateModel model;
    RecordingPanel* panel = nullptr;
};

TEST_F(ConsoleStateModelTest, StartsWithTheDefaults) {
    const ConsoleState state = model.Snapshot();
    EXPECT_EQ(state.Activity.StatusText, u"Ready");
    EXPECT_EQ(state.Configuration.ScanEngines, 1u);
    EXPECT_EQ(state.Configuration.ScanThreads, 10u);
    EXPECT_EQ(state.Configuration.ScanQueueLength, 128u);
    EXPECT_EQ(state.Configuration.HttpBufferHighWaterKB, 20u);
    EXPECT_EQ(state.Settings.Options.BigFileSizeMB, 250);
    EXPECT_TRUE(state.Settings.Mail.ScanSMTPQueue);
    EXPECT_EQ(state.Rights, ConsoleRights{});
    EXPECT_FALSE(state.DataListAvailable);
}

// One engine message with the single post and the state it should lead to. The message is a
// function, so the stream is built when the test runs and not while the cases are being
// registered.
struct AppliedCase {
    const char* label;
    std::function<MessageStream()> message;
    Posted posted;
    std::function<void(const ConsoleState&)> check;
};

// Makes GoogleTest print the label in a failure in place of the raw bytes of the struct.
void PrintTo(const AppliedCase& c, std::ostream* out) {
    *out << c.label;
}

class AppliedTest : public ConsoleStateModelTest,
                    public ::testing::WithParamInterface<AppliedCase> {};

// Comparing the whole list also fails on a second post, so each message must reach the panel
// exactly once.
TEST_P(AppliedTest, MessageChangesItsFieldsAndReachesThePanel) {
    const AppliedCase& c = GetParam();
    EXPECT_EQ(Handle(c.message()), (std::vector<Posted>{c.posted}));
    c.check(model.Snapshot());
}

// Shared by the full state and the statistics message, which carry the same block and differ here
// in status text and year. The two counters have different values, so reading one in place of the
// other would show.
void ExpectStatistics(const ConsoleState& state, const std::u16string& status, uint16_t year) {
    EXPECT_EQ(state.Activity.Counter(ScanCounter::HttpInProgress), 1000u);
    EXPECT_EQ(state.Activity.Counter(ScanCounter::Pop3Infected), 1008u);
    EXPECT_TRUE(state.Activity.UpdateRunning);
    EXPECT_EQ(state.Activity.UpdaterAction, 6u);
    EXPECT_EQ(state.Activity.UpdatePercent, 40);
    EXPECT_EQ(state.Activity.UpdateProgressValue, 7);
    EXPECT_EQ(state.Activity.StatusText, status);
    EXPECT_EQ(state.Database.BasesDate.year, year);
    EXPECT_EQ(state.Activity.ThreatsByType.Protocols.at(0).Counts.at(1), 3u);
    EXPECT_EQ(state.Activity.ThreatsByLevel.Protocols.at(0).Counts.at(4), 1u);
}

// The table pairs each code with what it may change and, just as much, with what it must leave
// alone. Code 7 is not known to the model, yet it is still passed to the panel with a value of 0
// and changes no state.
INSTANTIATE_TEST_SUITE_P(
    EveryCode, AppliedTest,
    ::testing::Values(
        AppliedCase{"FullState",
                    [] { return FullStateMessage(1); },
                    {2023, 1, 0},
                    [](const ConsoleState& state) {
                        EXPECT_TRUE(state.Engine.EngineLoaded);
                        EXPECT_TRUE(state.Engine.EngineReady);
                        EXPECT_FALSE(state.Engine.UpdaterLoaded);
                        EXPECT_EQ(state.Configuration.EngineVersion, u"8.1.0.1");
                        EXPECT_EQ(state.Configuration.TempDBPath, u"C:\\Q\\Bases\\Temp");
                        EXPECT_EQ(state.Configuration.ScanThreads, 12u);
                        EXPECT_TRUE(state.Configuration.RestrictScanQueueLength);
                        EXPECT_EQ(state.Configuration.HttpBufferHighWaterKB, 32u);
                        EXPECT_EQ(state.Database.SignatureCount, 4321u);
                        EXPECT_EQ(state.Settings, ChangedSettings());
                        // The statistics block's date comes last and wins.
                        ExpectStatistics(state, u"Idle", 2024);
                        EXPECT_EQ(state.Rights, (ConsoleRights{1, 0, 5}));
                    }},
        AppliedCase{"Statistics",
                    StatisticsMessage,
                    {2023, 4, 0},
                    [](const ConsoleState& state) {
                        ExpectStatistics(state, u"Updating...", 2025);
                        // A statistics message updates the bases date but not the signature count,
                        // which keeps its default of 0.
                        EXPECT_EQ(state.Database.SignatureCount, 0u);
                        EXPECT_EQ(state.Settings, PluginSettings{});
                    }},
        AppliedCase{"Settings",
                    SettingsMessage,
                    {2023, 5, 0},
                    [](const ConsoleState& state) {
                        EXPECT_EQ(state.Settings, ChangedSettings());
                        // Settings arrive without a statistics block, so the activity must still
                        // equal a fresh one.
                        EXPECT_EQ(state.Activity, ScanActivity{});
                    }},
        AppliedCase{"DatabaseOnly",
                    DatabaseMessage,
                    {2023, 10, 0},
                    [](const ConsoleState& state) {
                        EXPECT_EQ(state.Database.SignatureCount, 777u);
                        EXPECT_EQ(state.Database.BasesDate.year, 2026);
                        // A database message brings its own date and count, and must not reset or
                        // fill the activity and the engine flags.
                        EXPECT_EQ(state.Activity, ScanActivity{});
                        EXPECT_EQ(state.Engine, EngineFlags{});
                    }},
        AppliedCase{"UpdateStartedChangesNothing",
                    [] { return Message(100); },
                    {2023, 100, 0},
                    ExpectStateAsConstructed},
        AppliedCase{"UpdateFinished",
                    UpdateFinishedMessage,
                    {2023, 102, 0},
                    [](const ConsoleState& state) {
                        // The status text and the percentage come from the finished update, which
                        // sets the percentage back to 0 and does not leave it at the last progress
                        // value.
                        EXPECT_EQ(state.Activity.StatusText, u"Finished signature updates");
                        EXPECT_EQ(state.Activity.UpdatePercent, 0);
                    }},
        AppliedCase{"EngineStatus",
                    EngineStatusMessage,
                    {2023, 103, 0},
                    [](const ConsoleState& state) {
                        EXPECT_EQ(state.Engine, (EngineFlags{true, false, true}));
                        // The short status message carries the engine flags alone, so the
                        // configuration that a full state would bring stays at its defaults.
                        EXPECT_EQ(state.Configuration, EngineConfigurationReport{});
                    }},
        AppliedCase{
            "NotSaved", [] { return SavedMessage(0); }, {2023, 201, 0}, ExpectStateAsConstructed},
        AppliedCase{
            "Saved", [] { return SavedMessage(1); }, {2023, 201, 1}, ExpectStateAsConstructed},
        AppliedCase{
            "UnknownCode", [] { return Message(7); }, {2023, 7, 0}, ExpectStateAsConstructed}),
    [](const auto& info) { return std::string(info.param.label); });

// The number in the message becomes the second value of the post, here 32. The table's
// UpdateFinished case covers a result of 0, which could not be told from a value that was never
// passed on.
TEST_F(ConsoleStateModelTest, UpdateFinishedPassesTheResult) {
    MessageStream stream = Message(102);
    stream.WriteUInt32(32);
    stream.WriteWideString(u"Proxy authorization failed");
    EXPECT_EQ(Handle(stream), (std::vector<Posted>{{2023, 102, 32}}));
}

TEST_F(ConsoleStateModelTest, UpdateEventHandsThePanelACopyOfTheWholeMessage) {
    const MessageStream sent = UpdateEventMessage();
    // The panel records 1 in place of the copy's address, so this says that a copy came with the
    // post.
    EXPECT_EQ(Handle(sent), (std::vector<Posted>{{2023, 101, 1}}));
    ASSERT_EQ(panel->eventCopies.size(), 1u);
    const MessageStream& copy = panel->eventCopies[0]->message;
    ASSERT_EQ(copy.TotalLength(), sent.TotalLength());
    EXPECT_TRUE(std::equal(sent.Data(), sent.Data() + sent.TotalLength(), copy.Data()));
    // The copy must stand at its first value, however far the model has read in its own stream.
    // Otherwise the panel would begin in the middle of the message or at its end.
    EXPECT_EQ(copy.ReadPosition(), MessageStream::kHeaderSize);
    ExpectStateAsConstructed(model.Snapshot());
}

// The message is posted but not dispatched before the panel goes, so the panel never takes over
// the copy. Whatever discards the pending message has to free it.
TEST_F(ConsoleStateModelTest, UpdateEventCopyIsFreedWhenThePanelGoesFirst) {
    MessageStream sent = UpdateEventMessage();
    model.HandleEngineMessage(1, sent);
    ReleasePanel();
    EXPECT_EQ(DispatchPostedMessages(), 0u);  // the sanitizer build sees a leak otherwise
}

// With no window there is nothing to post to and nobody to take over an update-event copy. The
// state must still follow the messages, so that a panel opened later can show it.
TEST_F(ConsoleStateModelTest, WithoutAPanelMessagesStillChangeTheModel) {
    ReleasePanel();
    MessageStream event = UpdateEventMessage();
    model.HandleEngineMessage(1, event);
    MessageStream database = DatabaseMessage();
    model.HandleEngineMessage(1, database);
    EXPECT_EQ(DispatchPostedMessages(), 0u);
    EXPECT_EQ(model.Snapshot().Database.SignatureCount, 777u);
}

struct MalformedCase {
    const char* label;
    std::function<MessageStream()> message;
};

void PrintTo(const MalformedCase& c, std::ostream* out) {
    *out << c.label;
}

class MalformedTest : public ConsoleStateModelTest,
                      public ::testing::WithParamInterface<MalformedCase> {};

// Losing just the last byte lets the values before it be read without error, so the failure comes
// at the very end. The model therefore has to read a whole message before it applies any of it.
// For a full state that means no engine flag or setting may change although those values were
// intact.
TEST_P(MalformedTest, CutShortMessageChangesNothingAndPostsNothing) {
    MessageStream cut = CutShort(GetParam().message());
    EXPECT_THROW(model.HandleEngineMessage(1, cut), MessageStreamError);
    EXPECT_EQ(DispatchPostedMessages(), 0u);
    ExpectStateAsConstructed(model.Snapshot());
}

// Codes 100 and 7 have no case here, because their messages above are built without values and the
// cut would fall into the header.
INSTANTIATE_TEST_SUITE_P(EveryCodeWithValues, MalformedTest,
                         ::testing::Values(MalformedCase{"FullState",
                                                         [] { return FullStateMessage(1); }},
                                           MalformedCase{"Statistics", StatisticsMessage},
                                           MalformedCase{"Settings", SettingsMessage},
                                           MalformedCase{"Database", DatabaseMessage},
                                           MalformedCase{"UpdateEvent", UpdateEventMessage},
                                           MalformedCase{"UpdateFinished", UpdateFinishedMessage},
                                           MalformedCase{"EngineStatus", EngineStatusMessage},
                                           MalformedCase{"Saved", [] { return SavedMessage(1); }}),
                         [](const auto& info) { return std::string(info.param.label); });

// The first byte is valid and sets a flag to 1, and the error comes with the second value. The
// flags must still equal their defaults, so a value read before the error must not be applied.
TEST_F(ConsoleStateModelTest, ValueOfAnotherTypeChangesNothing) {
    MessageStream stream = Message(103);
    stream.WriteByte(1);
    stream.WriteUInt32(1);  // a byte belongs here
    stream.WriteByte(1);
    EXPECT_THROW(model.HandleEngineMessage(1, stream), MessageStreamError);
    EXPECT_EQ(model.Snapshot().Engine, EngineFlags{});
}

// Connects the model to a fake link on which connection 9 is the console connection. Nothing
// answers unless a derived fixture arranges it, so requests made here return false and the
// interest lies in what was sent.
class BlockPageStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The fake has to be bound before the connection is added and before a request goes out,
        // as requests are recorded by the fake that is bound.
        HostCommunications::Bind(OfferedInterfaceRecord::For(communications).Data());
        AddConsoleConnection(9);
    }

    // The messages sent, each read past its header.
    std::vector<MessageStream> Sent() {
        std::vector<MessageStream> sent;
        for (const auto& send : communications.Sends()) {
            EXPECT_EQ(send.connection, 9u);
            sent.emplace_back(send.bytes.data(), static_cast<uint32_t>(send.bytes.size()));
        }
        return sent;
    }

    // Declared before the model, so it is destroyed after it.
    HostCommunicationsFake communications;
    // Nothing answers here, so nothing is waited for.
    ConsoleStateModel model{std::chrono::milliseconds(0)};
};

// Uses the model through its BlockPageStore interface, the way a caller that knows nothing of the
// model would.
TEST_F(BlockPageStoreTest, SaveSendsTheNameThenTheHtmlAsWideTexts) {
    BlockPageStore& store = model;
    // False means that no confirmation came within the wait, which is 0 ms here. It does not mean
    // that the request was not sent, as the checks below show.
    EXPECT_FALSE(store.SaveBlockPage(u"Page.html", u"<p>${URL}</p>"));
    std::vector<MessageStream> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].GetMessageCode(), 200u);
    EXPECT_EQ(sent[0].Data()[MessageStream::kHeaderSize], MessageStream::kTagWideString);
    EXPECT_EQ(sent[0].ReadWideString(), u"Page.html");
    EXPECT_EQ(sent[0].ReadWideString(), u"<p>${URL}</p>");
    // The read position has reached the end, so nothing follows the two texts.
    EXPECT_EQ(sent[0].ReadPosition(), sent[0].TotalLength());
}

TEST_F(BlockPageStoreTest, TheHtmlTravelsWithEveryUnitCounted) {
    // The length of 10 has to be given. Built from the literal alone, the string would end at the
    // embedded zero after <p>a and hold just 4 units.
    const std::u16string html(u"<p>a\0b</p>", 10);
    model.SaveBlockPage(u"Page.html", html);
    MessageStream sent = Sent().at(0);
    EXPECT_EQ(sent.ReadWideString(), u"Page.html");
    // Reading the name has moved the position to the tag of the second value. The HTML uses the
    // counted form, which keeps what follows an embedded zero, and ReadWideString reads both
    // forms.
    EXPECT_EQ(sent.Data()[sent.ReadPosition()], MessageStream::kTagCountedWideString);
    EXPECT_EQ(sent.ReadWideString(), html);
}

// Deleting has no answer of its own. The model asks for the full state with code 0 straight
// afterwards and learns from the page list whether the page is gone, so the order of the two
// messages matters.
TEST_F(BlockPageStoreTest, DeleteSendsTheNameOnlyThenAsksForTheState) {
    EXPECT_FALSE(model.DeleteBlockPage(u"Old.html"));
    std::vector<MessageStream> sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].GetMessageCode(), 202u);
    EXPECT_EQ(sent[0].ReadWideString(), u"Old.html");
    EXPECT_EQ(sent[0].ReadPosition(), sent[0].TotalLength());
    EXPECT_EQ(sent[1].GetMessageCode(), 0u);
    EXPECT_EQ(sent[1].TotalLength(), MessageStream::kHeaderSize);
}

// The engine's answers come on the link's own thread while the window thread waits.
class AnsweredBlockPageStoreTest : public BlockPageStoreTest {
  protected:
    void SetUp() override {
        BlockPageStoreTest::SetUp();
        communications.DeliverSendsTo(9, [this](const std::vector<uint8_t>& bytes) {
            // The answer is handled on linkThread, since the thread that made the request is the
            // one waiting for it. The bytes are captured by value because the task may run after
            // this callback has returned.
            linkThread.Post([this, bytes] {
                MessageStream request(bytes.data(), static_cast<uint32_t>(bytes.size()));
                // A starting value that each answering branch replaces, as the stream needs a code
                // when it is built.
                MessageStream answer = Message(1);
                if (request.GetMessageCode() == 200) {
                    answer = Message(201);
                    answer.WriteUInt32(saved);
                } else if (request.GetMessageCode() == 0) {
                    // Answers the state request that follows a delete, with the page list the test
                    // has put into settings.
                    answer = FullStateMessage(0, settings);
                } else {
                    // Code 202 lands here. The delete itself stays unanswered and its result comes
                    // from the state request after it.
                    return;
                }
                // Answers go to answered, not to the base fixture's model, so tests of this
                // fixture must make their requests through answered.
                answered.HandleEngineMessage(9, answer);
            });
        });
    }

    // The bound is generous so that a slow machine does not turn a good answer into a false
    // result.
    ConsoleStateModel answered{std::chrono::seconds(10)};
    uint32_t saved = 1;
    PluginSettings settings;
    // Declared last and so destroyed first, while the model and the settings that its tasks use
    // still exist.
    SerialExecutor linkThread;
};

// The return value follows the number in the 201 answer: 1 gives true and 0 gives false. An answer
// that arrives is therefore not enough to count as saved.
TEST_F(AnsweredBlockPageStoreTest, SaveTellsWhatTheEngineAnswered) {
    EXPECT_TRUE(answered.SaveBlockPage(u"Page.html", u"<p>x</p>"));
    saved = 0;
    EXPECT_FALSE(answered.SaveBlockPage(u"Page.html", u"<p>x</p>"));
}

// The engine lists Old.html and the request names old.HTML. The result must be false, so names are
// compared without regard to case. An exact comparison would not find the page and would report it
// as deleted.
TEST_F(AnsweredBlockPageStoreTest, DeleteTellsWhetherTheEngineStillListsThePage) {
    settings.Http.BlockPages.Pages.Insert(u"Old.html");
    EXPECT_FALSE(answered.DeleteBlockPage(u"old.HTML"));
    settings.Http.BlockPages.Pages.Erase(u"Old.html");
    EXPECT_TRUE(answered.DeleteBlockPage(u"Old.html"));
    // The state answer is also applied to the model, so the list that a caller sees agrees with
    // the result it was given.
    EXPECT_FALSE(answered.Snapshot().Settings.Http.BlockPages.Pages.Contains(u"Old.html"));
}

// Both kinds of request must return although no answer arrives. The model has its own bound of 50
// ms, so that a real wait takes place, unlike with the fixture's 0 ms.
TEST_F(BlockPageStoreTest, AnAnswerThatNeverComesEndsTheWaitAtItsBound) {
    ConsoleStateModel waiting{std::chrono::milliseconds(50)};
    EXPECT_FALSE(waiting.SaveBlockPage(u"Page.html", u"x"));
    EXPECT_FALSE(waiting.DeleteBlockPage(u"Page.html"));
}

// The engine's reply to a save, with 1 for saved and 0 for refused.
MessageStream Saved(uint32_t saved) {
    MessageStream answer = Message(201);
    answer.WriteUInt32(saved);
    return answer;
}

// The reply that decides a delete. Passing false means success, because the page is no longer in
// the list.
MessageStream StateListingOldPage(bool listed) {
    PluginSettings settings;
    if (listed) {
        settings.Http.BlockPages.Pages.Insert(u"Old.html");
    }
    return FullStateMessage(0, settings);
}

// What a request brings back: answers that were late and arrive at once, then its own answers,
// which the link's thread hands over while the window thread waits.
struct AnswerBatch {
    // Handled inside the delivery callback, ahead of this request's own answers.
    std::vector<MessageStream> lateAtOnce;
    std::vector<MessageStream> ownLater;
};

// Plays back a script in which each answered request uses up one batch, so a test decides which
// answers come late, on time or never. Tests must make their requests through late, and the script
// must hold a batch for each of them.
class LateAnswerTest : public BlockPageStoreTest {
  protected:
    void SetUp() override {
        BlockPageStoreTest::SetUp();
        communications.DeliverSendsTo(9, [this](const std::vector<uint8_t>& bytes) {
            const MessageStream request(bytes.data(), static_cast<uint32_t>(bytes.size()));
            const uint16_t code = request.GetMessageCode();
            // A delete sends 202 and then 0, and just the 0 takes a batch. A save takes one for
            // its 200, so one script entry stands for one request in either case.
            if (code != 200 && code != 0 && code != 3) {
                return;
            }
            // Reports a request the script did not plan for. Without it, front() would be called
            // on an empty vector.
            ASSERT_FALSE(script.empty());
            AnswerBatch batch = std::move(script.front());
            script.erase(script.begin());
            for (MessageStream& answer : batch.lateAtOnce) {
                late.HandleEngineMessage(9, answer);
            }
            for (MessageStream& answer : batch.ownLater) {
                // Each task holds its own copy of the answer, because batch ends with this
                // callback. The lambda is mutable since handling needs a stream it can change.
                linkThread.Post([this, answer]() mutable { late.HandleEngineMessage(9, answer); });
            }
        });
    }

    // Long enough for the link's thread, which answers every request but the first.
    ConsoleStateModel late{std::chrono::seconds(1)};
    std::vector<AnswerBatch> script;
    // Comes after the model in the class, so it is destroyed before the model that its tasks call.
    SerialExecutor linkThread;
};

struct LateAnswerCase {
    const char* label;
    // Makes the same request each time it is called, so the three results differ through the
    // script alone.
    std::function<bool(ConsoleStateModel&)> request;
    // For three requests: the first unanswered, the second's own answer a refusal that comes
    // after the first's late success, the third's a success.
    std::function<std::vector<AnswerBatch>()> answers;
};

class LateAnswerTable : public LateAnswerTest,
                        public ::testing::WithParamInterface<LateAnswerCase> {};

// An answer that comes after its request's wait has ended answers that request, not the next.
TEST_P(LateAnswerTable, ALateAnswerIsNeverTakenForTheNextRequest) {
    script = GetParam().answers();
    EXPECT_FALSE(GetParam().request(late));
    EXPECT_FALSE(GetParam().request(late));
    EXPECT_TRUE(GetParam().request(late));
    // Lets the link thread finish its tasks before the fixture is taken down.
    EXPECT_TRUE(linkThread.WaitIdle(std::chrono::seconds(10)));
}

INSTANTIATE_TEST_SUITE_P(
    SavesAndDeletes, LateAnswerTable,
    ::testing::Values(
        LateAnswerCase{
            "Save",
            [](ConsoleStateModel& model) { return model.SaveBlockPage(u"Page.html", u"<p>x</p>"); },
            [] {
                // The first batch stays empty, which is what leaves the first request unanswered.
                std::vector<AnswerBatch> answers(3);
                answers[1].lateAtOnce.push_back(Saved(1));
                answers[1].ownLater.push_back(Saved(0));
                answers[2].ownLater.push_back(Saved(1));
                return answers;
            }},
        LateAnswerCase{"Delete",
                       [](ConsoleStateModel& model) { return model.DeleteBlockPage(u"Old.html"); },
                       [] {
                           std::vector<AnswerBatch> answers(3);
                           // The late success is a state without the page and the refusal is one
                           // that still lists it, so the flags run opposite to those of the save
                           // case.
                           answers[1].lateAtOnce.push_back(StateListingOldPage(false));
                           answers[1].ownLater.push_back(StateListingOldPage(true));
                           answers[2].ownLater.push_back(StateListingOldPage(false));
                           return answers;
                       }}),
    [](const auto& info) { return std::string(info.param.label); });

// A request or an answer the link lost costs at most the next request of that kind: the next
// answer of another kind shows it lost, and the requests after it get their own answers again.
TEST_F(LateAnswerTest, ALostAnswerIsFoundOutByTheNextAnswerOfAnotherKind) {
    // Batch 0 stays empty for the lost answer. Batches 1 and 3 answer the second and third save,
    // and batch 2 answers the statistics request between them.
    script.resize(4);
    script[1].ownLater.push_back(Saved(1));
    script[2].ownLater.push_back(StatisticsMessage());
    script[3].ownLater.push_back(Saved(1));
    const auto save = [this] { return late.SaveBlockPage(u"Page.html", u"<p>x</p>"); };
    EXPECT_FALSE(save());  // its answer was lost
    EXPECT_FALSE(save());  // its answer was taken for the first one's
    // The statistics answer arrives while the second save still seems to be owed one, which tells
    // the model that the missing answer is lost. It stops expecting it, so the next 201 counts for
    // the next save.
    late.RequestStatistics();
    // The statistics answer and this save's answer both pass through linkThread. The test counts
    // on them being handled in the order they were posted, or the save would again be matched
    // wrongly.
    EXPECT_TRUE(save());
    EXPECT_TRUE(linkThread.WaitIdle(std::chrono::seconds(10)));
}

}  // namespace
}  // namespace qnd::test
