/*
 * Turns the command line into a CommandOptions by looking up each argument in two tables, one for
 * switches and one for options that take a value. Parsing starts from the defaults and stops at
 * the first argument it cannot use, with the reason in error.
 */
#include "outside/host/cli/CommandOptions.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string_view>

namespace qnd {
namespace {

using Flag = bool CommandOptions::*;
using Setter = std::function<void(CommandOptions&, const char*)>;

// Each name maps to the member it sets to true, so a new switch needs only a bool and a row here;
// two names may share a member, as --help and -h do.
const std::map<std::string_view, Flag> kFlags = {
    {"--include", &CommandOptions::include}, {"--verbose", &CommandOptions::verbose},
    {"--keep", &CommandOptions::keep},       {"--help", &CommandOptions::help},
    {"-h", &CommandOptions::help},
};

const std::map<std::string_view, Setter> kValued = {
    {"--url", [](CommandOptions& options, const char* value) { options.url = value; }},
    {"--type", [](CommandOptions& options, const char* value) { options.contentType = value; }},
    {"--body", [](CommandOptions& options, const char* value) { options.bodyFile = value; }},
    {"--component",
     [](CommandOptions& options, const char* value) { options.sources.component = value; }},
    {"--engine",
     [](CommandOptions& options, const char* value) { options.sources.engine = value; }},
    {"--updater",
     [](CommandOptions& options, const char* value) { options.sources.updater = value; }},
};

}  // namespace

// Written by hand: an option added to the tables above does not show up here by itself.
const char kCommandSynopsis[] =
    "usage: qnd-host [--url URL] [--type CONTENT-TYPE] [--body FILE] [--include]\n"
    "                [--verbose] [--keep] [--component PATH] [--engine PATH]\n"
    "                [--updater PATH] [--help]\n";

const char kCommandHelp[] =
    "Installs the component with the stand-in engine in a fresh temporary folder and passes\n"
    "one HTTP response, its body from FILE or standard input, through its filter; what the\n"
    "client receives goes to standard output.\n"
    "  --include   the status line and response headers before the body\n"
    "  --verbose   the component's log on standard error\n"
    "  --keep      leaves the installed folder\n"
    "Exit status: 0 when the response ended (the body, or a block page), 2 when the\n"
    "connection was aborted, 1 on an error.\n";

std::optional<CommandOptions> ParseCommandOptions(int argc, char** argv, std::string& error) {
    CommandOptions options;
    // The defaults are paths fixed at build time; a later --component, --engine or --updater
    // replaces just its own.
    options.sources = {QND_BUILT_COMPONENT, QND_BUILT_ENGINE, QND_BUILT_UPDATER};
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (const auto flag = kFlags.find(name); flag != kFlags.end()) {
            options.*(flag->second) = true;
            continue;
        }
        const auto valued = kValued.find(name);
        if (valued == kValued.end()) {
            error = "unknown option " + std::string(name);
            return std::nullopt;
        }
        // Checked before the index moves on, so a value option at the end never reads past the
        // arguments.
        if (i + 1 == argc) {
            error = std::string(name) + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as it is, even if it looks like an option: "--url --keep"
        // sets the URL to "--keep". When an option is repeated, the last value wins.
        valued->second(options, argv[++i]);
    }
    return options;
}

}  // namespace qnd
