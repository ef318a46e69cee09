#include "tests/outside/host/cli/CommandRun.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "tests/support/ScratchFolder.h"
#include "tests/support/WaitUntil.h"

extern char** environ;

namespace qnd::test {
namespace {

namespace fs = std::filesystem;

// This process's environment with TMPDIR replaced.
std::vector<std::string> EnvironmentWith(const fs::path& temporaryFolder) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!std::string(*variable).starts_with("TMPDIR=")) {
            variables.emplace_back(*variable);
        }
    }
    variables.push_back("TMPDIR=" + temporaryFolder.string());
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

class FileActions {
  public:
    FileActions() { posix_spawn_file_actions_init(&actions_); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    posix_spawn_file_actions_t* Get() { return &actions_; }
    void Open(int descriptor, const fs::path& path, int flags) {
        paths_.push_back(path.string());
        posix_spawn_file_actions_addopen(&actions_, descriptor, paths_.back().c_str(), flags, 0600);
    }
    void Close(int descriptor) { posix_spawn_file_actions_addclose(&actions_, descriptor); }
    void Duplicate(int from, int to) { posix_spawn_file_actions_adddup2(&actions_, from, to); }

  private:
    posix_spawn_file_actions_t actions_;
    // The actions keep the pointers; the texts must outlive the spawn.
    std::vector<std::string> paths_;
};

}  // namespace

CommandRun::CommandRun(const CommandSetup& setup, const fs::path& work,
                       const fs::path& temporaryFolder)
    : work_(work) {
    FileActions actions;
    switch (setup.input) {
        case Input::kFile:
            std::ofstream(work / "input", std::ios::binary) << setup.inputBytes;
            actions.Open(STDIN_FILENO, work / "input", O_RDONLY);
            break;
        case Input::kFolder:
            actions.Open(STDIN_FILENO, work, O_RDONLY);
            break;
        case Input::kClosed:
            actions.Close(STDIN_FILENO);
            break;
    }
    int pipe[2] = {-1, -1};
    switch (setup.output) {
        case Output::kFile:
            actions.Open(STDOUT_FILENO, work / "output", O_WRONLY | O_CREAT | O_TRUNC);
            break;
        case Output::kFull:
            actions.Open(STDOUT_FILENO, "/dev/full", O_WRONLY);
            break;
        case Output::kClosed:
            actions.Close(STDOUT_FILENO);
            break;
        case Output::kPipeWithoutReader:
            EXPECT_EQ(pipe2(pipe, O_CLOEXEC), 0);
            close(pipe[0]);
            actions.Duplicate(pipe[1], STDOUT_FILENO);
            break;
    }
    actions.Open(STDERR_FILENO, work / "errors", O_WRONLY | O_CREAT | O_TRUNC);
    std::vector<std::string> arguments = {QND_HOST_COMMAND};
    arguments.insert(arguments.end(), setup.arguments.begin(), setup.arguments.end());
    std::vector<std::string> environment = EnvironmentWith(temporaryFolder);
    const int spawned = posix_spawn(&process_, QND_HOST_COMMAND, actions.Get(), nullptr,
                                    Pointers(arguments).data(), Pointers(environment).data());
    EXPECT_EQ(spawned, 0);
    if (spawned != 0) {
        process_ = -1;
    }
    if (pipe[1] != -1) {
        close(pipe[1]);
    }
}

CommandRun::~CommandRun() {
    if (!finished_ && process_ != -1) {
        kill(process_, SIGKILL);
        waitpid(process_, nullptr, 0);
    }
}

CommandResult CommandRun::Finish() {
    CommandResult result;
    finished_ = true;
    if (process_ == -1) {
        return result;
    }
    int status = 0;
    pid_t ended = 0;
    const bool gone = WaitUntil([&] { return (ended = waitpid(process_, &status, WNOHANG)) != 0; },
                                kTimeLimit, std::chrono::milliseconds(5));
    if (!gone) {
        kill(process_, SIGKILL);
        waitpid(process_, &status, 0);
    }
    result.ended = ended == process_;
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    result.output = ReadWholeFile(work_ / "output");
    result.errors = ReadWholeFile(work_ / "errors");
    return result;
}

}  // namespace qnd::test
