// qnd-host as a user meets it: every way in and out of the command gives its exit status and
// its message, and none leaves anything in the temporary folder.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "outside/engine/StandInEngine.h"
#include "tests/outside/host/cli/CommandRun.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitUntil.h"

namespace qnd::test {
namespace {

namespace fs = std::filesystem;

// A blocked body still counts as ended, because the client gets a complete answer, the 403 page.
// Aborted is for a response cut off after part of it had already gone out.
constexpr int kEnded = 0;
constexpr int kFailed = 1;
constexpr int kAborted = 2;
// Bodies above this are held in a file, so a dripfeed could run while they are scanned; bodies
// above the second start to flow early.
constexpr size_t kLargestInMemory = 20480;
// One byte decides: an infected body of 204800 bytes is expected to give the block page, one of
// 204801 an aborted connection.
constexpr size_t kLargestHeld = 204800;

// The numbered lines make the bytes depend on size alone, and the last line is cut so that the
// length is exact.
std::string CleanBody(size_t size) {
    std::string body;
    for (size_t line = 0; body.size() < size; ++line) {
        body += "clean line " + std::to_string(line) + " of a plain text body\n";
    }
    body.resize(size);
    return body;
}

// Overwrites the tail, so the length stays size and the test string is the last thing a scan
// meets. size must be at least the length of that string, or the subtraction wraps round and
// replace throws.
std::string InfectedBody(size_t size) {
    std::string body = CleanBody(size);
    body.replace(size - EicarTestString().size(), EicarTestString().size(), EicarTestString());
    return body;
}

// Looks at the folder itself and not into subfolders; a subfolder left behind is listed by its
// name.
std::vector<std::string> Leftovers(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// A run in a folder of its own, with its own temporary folder.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override { fs::create_directory(Temporary()); }

    fs::path Temporary() const { return work_.Path() / "tmp"; }
    CommandResult Run(const CommandSetup& setup) {
        CommandRun run(setup, work_.Path(), Temporary());
        return run.Finish();
    }

    // The test framework builds a new fixture for each test, so no two tests share this folder or
    // the temporary one inside it.
    ScratchFolder work_;
};

// One row of the table. message may stand anywhere in standard error, while outputStart must open
// standard output. outputIsInput asks for more: the whole output has to equal the input bytes.
struct CommandCase {
    const char* name;
    CommandSetup setup;
    int exitStatus;
    const char* message;  // in standard error
    const char* outputStart = "";
    bool outputIsInput = false;
};

// The rows go from bad options and unreadable inputs, through outputs that cannot be written and
// libraries that cannot be installed or loaded, to bodies that are scanned. The infected ones sit
// at the limit for held bodies, below it with a slow scan, and one byte above it.
std::vector<CommandCase> AllCommandCases() {
    const std::string infected = EicarTestString();
    return {
        {"Help", {{"--help"}}, kEnded, "", "usage: qnd-host "},
        {"UnknownOption", {{"--bogus"}}, kFailed, "qnd-host: unknown option --bogus\nusage: "},
        {"StrayArgument", {{"body.txt"}}, kFailed, "qnd-host: unknown option body.txt\n"},
        {"MissingValue", {{"--url"}}, kFailed, "qnd-host: --url needs a value\n"},
        {"MissingBodyFile",
         {{"--body", "/nonexistent/body"}},
         kFailed,
         "qnd-host: cannot read /nonexistent/body: No such file or directory\n"},
        {"FolderAsBodyFile",
         {{"--body", "/"}},
         kFailed,
         "qnd-host: cannot read /: Is a directory\n"},
        {"FolderAsInput",
         {{}, Input::kFolder},
         kFailed,
         "qnd-host: cannot read standard input: Is a directory\n"},
        {"ClosedInput",
         {{}, Input::kClosed},
         kFailed,
         "qnd-host: cannot read standard input: Bad file descriptor\n"},
        {"FullOutput",
         {{}, Input::kFile, "body", Output::kFull},
         kFailed,
         "qnd-host: cannot write standard output: No space left on device\n"},
        {"ClosedOutput",
         {{}, Input::kFile, "body", Output::kClosed},
         kFailed,
         "qnd-host: cannot write standard output: Bad file descriptor\n"},
        {"OutputWithoutReader",
         {{}, Input::kFile, "body", Output::kPipeWithoutReader},
         kFailed,
         "qnd-host: cannot write standard output: Broken pipe\n"},
        {"HelpToFullOutput",
         {{"--help"}, Input::kFile, "", Output::kFull},
         kFailed,
         "qnd-host: cannot write standard output: No space left on device\n"},
        {"MissingComponent",
         {{"--component", "/nonexistent/QndEng.so"}, Input::kFile, "body"},
         kFailed,
         "qnd-host: cannot install the component /nonexistent/QndEng.so: No such file or "
         "directory\n"},
        {"FolderAsEngine",
         {{"--engine", "/"}, Input::kFile, "body"},
         kFailed,
         "qnd-host: cannot install the engine /: Is a directory\n"},
        {"MissingUpdater",
         {{"--updater", "/nonexistent/Marnikit.so"}, Input::kFile, "body"},
         kFailed,
         "qnd-host: cannot install the updater /nonexistent/Marnikit.so: No such file or "
         "directory\n"},
        {"ComponentNotALibrary",
         {{"--component", "/etc/passwd"}, Input::kFile, "body"},
         kFailed,
         "qnd-host: cannot load "},
        {"CleanBody",
         {{}, Input::kFile, CleanBody(100000)},
         kEnded,
         "qnd-host: status 200, 100000 body bytes\n",
         "",
         true},
        {"InfectedBodyGetsTheBlockPage",
         {{"--include"}, Input::kFile, InfectedBody(kLargestHeld)},
         kEnded,
         "qnd-host: status 403, ",
         "HTTP/1.1 403 Forbidden\r\n"},
        // A real host would have trickled the head and bytes out during so long a scan.
        {"SlowScanOfAHeldInfectedBodyStillGetsTheBlockPage",
         {{"--include"}, Input::kFile, "QND-STANDIN-DELAY:300;" + InfectedBody(100000)},
         kEnded,
         "qnd-host: status 403, ",
         "HTTP/1.1 403 Forbidden\r\n"},
        {"InfectedBodyFlowingEarlyIsAborted",
         {{}, Input::kFile, InfectedBody(kLargestHeld + 1)},
         kAborted,
         "body bytes, connection aborted\n"},
    };
}

class CommandCases : public CommandLineTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(CommandCases, ExitStatusMessageAndOutputLeaveNothingBehind) {
    const CommandCase& c = GetParam();
    const CommandResult result = Run(c.setup);
    // Without a finished process the exit status below would mean nothing, so the test stops here.
    ASSERT_TRUE(result.ended);
    EXPECT_EQ(result.exitStatus, c.exitStatus) << result.errors;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_TRUE(result.output.starts_with(c.outputStart)) << result.output.substr(0, 200);
    if (c.outputIsInput) {
        // Compared inside EXPECT_TRUE so that a mismatch does not print two bodies of 100000
        // bytes.
        EXPECT_TRUE(result.output == c.setup.inputBytes);
    }
    // Checked for the failing rows as well, so error paths have to clean up too.
    EXPECT_EQ(Leftovers(Temporary()), std::vector<std::string>{});
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(InputsAndOutputs, CommandCases, ::testing::ValuesIn(AllCommandCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct SignalCase {
    const char* name;
    int signal;
};

class Interrupted : public CommandLineTest, public ::testing::WithParamInterface<SignalCase> {};

// The signal comes while the body is spooled to a file and scanned for a minute.
TEST_P(Interrupted, TheCommandEndsByTheSignalAfterRemovingWhatItMade) {
    const std::string body = "QND-STANDIN-DELAY:60000;" + CleanBody(100000);
    CommandRun run({{}, Input::kFile, body}, work_.Path(), Temporary());
    // A file whose name starts with "hvf" shows that the body is being spooled. Without this wait
    // the signal could arrive before there was anything to remove.
    const auto spooled = [&] {
        for (const std::string& name : Leftovers(Temporary())) {
            if (name.starts_with("hvf")) {
                return true;
            }
        }
        return false;
    };
    // The wait of at most 30 seconds is shorter than the scan's delay of 60000 ms, so the signal
    // falls while the scan is still going on.
    ASSERT_TRUE(WaitUntil(spooled, std::chrono::seconds(30)));
    ASSERT_EQ(kill(run.Process(), GetParam().signal), 0);
    const CommandResult result = run.Finish();
    ASSERT_TRUE(result.ended);
    // The process has to die by the signal itself; leaving with an ordinary exit status after the
    // clean-up would not do.
    EXPECT_EQ(result.signal, GetParam().signal) << result.errors;
    EXPECT_NE(result.errors.find("qnd-host: interrupted\n"), std::string::npos) << result.errors;
    EXPECT_EQ(Leftovers(Temporary()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, Interrupted,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT},
                                           SignalCase{"Terminate", SIGTERM},
                                           SignalCase{"HangUp", SIGHUP}),
                         [](const auto& info) { return std::string(info.param.name); });

// Keeps every core busy while it lives.
class BusyMachine {
  public:
    BusyMachine() {
        // hardware_concurrency may answer 0 when the count is unknown, and max then still gives
        // one thread.
        for (unsigned core = 0; core < std::max(1u, std::thread::hardware_concurrency()); ++core) {
            threads_.emplace_back([this] {
                while (!stop_) {
                }
            });
        }
    }
    ~BusyMachine() {
        // Must come before the joins, as the threads spin until they see it.
        stop_ = true;
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    // The threads hold a pointer to this object, so a copy could not take them over.
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

  private:
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> threads_;
};

// Held in a file, such a body could be trickled to the client while it is scanned; the command's
// clock waits for the scan, so the answer does not depend on how fast the scan is.
TEST_F(CommandLineTest, InfectedHeldBodiesGetTheBlockPageOnEveryRunOfABusyMachine) {
    // From one byte above the in-memory limit up to the held limit itself, so each body is held in
    // a file and none starts to flow early.
    const std::vector<size_t> sizes = {kLargestInMemory + 1, 40000, 80000, 120000, 160000,
                                       kLargestHeld};
    constexpr size_t kRuns = 30;
    // Lives to the end of the test, so the load covers the start and the finish of the runs.
    const BusyMachine busy;
    // All at once, so that they keep the machine busy too.
    std::vector<std::unique_ptr<CommandRun>> runs;
    // Each run has its own work folder, but all share one temporary folder. The 30 runs go through
    // the six sizes five times; run 7, for example, takes sizes[1], 40000 bytes.
    for (size_t run = 0; run < kRuns; ++run) {
        const fs::path work = work_.Path() / ("run" + std::to_string(run));
        fs::create_directory(work);
        runs.push_back(std::make_unique<CommandRun>(
            CommandSetup{{"--include"}, Input::kFile, InfectedBody(sizes[run % sizes.size()])},
            work, Temporary()));
    }
    for (size_t run = 0; run < kRuns; ++run) {
        const CommandResult result = runs[run]->Finish();
        const size_t size = sizes[run % sizes.size()];
        EXPECT_EQ(result.exitStatus, kEnded) << size << " " << result.errors;
        EXPECT_TRUE(result.output.starts_with("HTTP/1.1 403 Forbidden\r\n"))
            << size << " " << result.errors;
    }
    // Comes after the last Finish because the folder is shared: any earlier, files of runs still
    // going would be found.
    EXPECT_EQ(Leftovers(Temporary()), std::vector<std::string>{});
}

}  // namespace
}  // namespace qnd::test
