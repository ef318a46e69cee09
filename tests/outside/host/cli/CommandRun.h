// qnd-host run as a user runs it: its arguments, its standard input and output given as files,
// folders, closed descriptors or pipes, its own temporary folder, and what it answered.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace qnd::test {

enum class Input { kFile, kFolder, kClosed };
enum class Output { kFile, kFull, kClosed, kPipeWithoutReader };

struct CommandSetup {
    std::vector<std::string> arguments;
    Input input = Input::kFile;
    std::string inputBytes{};
    Output output = Output::kFile;
};

struct CommandResult {
    bool ended = false;  // within the time limit
    int exitStatus = -1;
    int signal = 0;  // that ended it, or 0
    std::string output;
    std::string errors;
};

class CommandRun {
  public:
    static constexpr std::chrono::seconds kTimeLimit{60};

    // Starts the command; temporaryFolder becomes its TMPDIR, and its files go into work.
    CommandRun(const CommandSetup& setup, const std::filesystem::path& work,
               const std::filesystem::path& temporaryFolder);
    ~CommandRun();
    CommandRun(const CommandRun&) = delete;
    CommandRun& operator=(const CommandRun&) = delete;

    pid_t Process() const { return process_; }
    // Waits for the end (killing the command after the time limit) and reads what it wrote.
    CommandResult Finish();

  private:
    std::filesystem::path work_;
    pid_t process_ = -1;
    bool finished_ = false;
};

}  // namespace qnd::test
