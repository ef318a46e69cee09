// qnd-host's command line.
#pragma once

#include <optional>
#include <string>

#include "outside/host/InstalledFolder.h"

namespace qnd {

struct CommandOptions {
    std::string url = "http://www.example.test/file";
    std::string contentType = "application/octet-stream";
    std::optional<std::string> bodyFile;  // standard input when none
    bool include = false;
    bool verbose = false;
    bool keep = false;
    bool help = false;
    InstallSources sources;  // the files of this build unless given
};

// Nothing when an argument is not understood; error then says which and why.
std::optional<CommandOptions> ParseCommandOptions(int argc, char** argv, std::string& error);

extern const char kCommandSynopsis[];
// What --help adds to the synopsis.
extern const char kCommandHelp[];

}  // namespace qnd
