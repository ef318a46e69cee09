// qnd-host: installs the component with the stand-in engine in a fresh folder, starts it on the
// stand-in host and passes one HTTP response through its filter. The body comes from a file or
// standard input; what the client receives goes to standard output.
//
//   qnd-host --url URL --type CONTENT-TYPE [--body FILE] [--include] [--verbose] [--keep]
//
// --include puts the status line and response headers before the body; --verbose writes the
// component's log to standard error; --keep leaves the folder. Exit status: 0 when the response
// ended, 2 when the connection was aborted, 1 on any error.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "framework/util/TextConversion.h"
#include "outside/host/cli/InstalledFolder.h"
#include "outside/host/cli/ProxyRun.h"

namespace qnd {
namespace {

constexpr int kEnded = 0;
constexpr int kFailed = 1;
constexpr int kAborted = 2;

struct Options {
    std::string url = "http://www.example.test/file";
    std::string contentType = "application/octet-stream";
    std::optional<std::string> bodyFile;
    bool include = false;
    bool verbose = false;
    bool keep = false;
    InstallSources sources{QND_BUILT_COMPONENT, QND_BUILT_ENGINE, QND_BUILT_UPDATER};
};

void Usage() {
    std::fprintf(stderr,
                 "usage: qnd-host [--url URL] [--type CONTENT-TYPE] [--body FILE] [--include]\n"
                 "                [--verbose] [--keep] [--component PATH] [--engine PATH]\n"
                 "                [--updater PATH]\n");
}

// Nothing when the arguments are not understood.
std::optional<Options> ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        const bool hasValue = i + 1 < argc;
        if (name == "--include") {
            options.include = true;
        } else if (name == "--verbose") {
            options.verbose = true;
        } else if (name == "--keep") {
            options.keep = true;
        } else if (!hasValue) {
            return std::nullopt;
        } else if (name == "--url") {
            options.url = argv[++i];
        } else if (name == "--type") {
            options.contentType = argv[++i];
        } else if (name == "--body") {
            options.bodyFile = argv[++i];
        } else if (name == "--component") {
            options.sources.component = argv[++i];
        } else if (name == "--engine") {
            options.sources.engine = argv[++i];
        } else if (name == "--updater") {
            options.sources.updater = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return options;
}

std::optional<std::string> ReadBody(const Options& options) {
    if (!options.bodyFile) {
        std::cin >> std::noskipws;
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    }
    std::ifstream file(*options.bodyFile, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void Print(const ProxyOutcome& outcome, bool include) {
    if (include && outcome.status != 0) {
        std::string head = "HTTP/1.1 " + std::to_string(outcome.status) + "\r\n";
        head += WideToUtf8(outcome.headers.Build());
        std::fwrite(head.data(), 1, head.size(), stdout);
    }
    std::fwrite(outcome.body.data(), 1, outcome.body.size(), stdout);
    std::fflush(stdout);
}

int Run(const Options& options) {
    const std::optional<std::string> body = ReadBody(options);
    if (!body) {
        std::fprintf(stderr, "qnd-host: cannot read %s\n", options.bodyFile->c_str());
        return kFailed;
    }
    InstalledFolder folder(options.sources);
    if (options.keep) {
        folder.Keep();
        std::fprintf(stderr, "qnd-host: installed in %s\n", folder.Root().c_str());
    }
    const ProxyOutcome outcome = RunProxy(
        folder.Component(),
        {Utf8ToWide(options.url), Utf8ToWide(options.contentType), *body, 16384, options.verbose});
    Print(outcome, options.include);
    std::fprintf(stderr, "qnd-host: status %u, %zu body bytes%s\n", outcome.status,
                 outcome.body.size(), outcome.aborted ? ", connection aborted" : "");
    if (!outcome.finished) {
        std::fprintf(stderr, "qnd-host: the connection did not close in time\n");
        return kFailed;
    }
    return outcome.aborted ? kAborted : kEnded;
}

}  // namespace
}  // namespace qnd

int main(int argc, char** argv) {
    const std::optional<qnd::Options> options = qnd::ParseOptions(argc, argv);
    if (!options) {
        qnd::Usage();
        return qnd::kFailed;
    }
    try {
        return qnd::Run(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qnd-host: %s\n", error.what());
        return qnd::kFailed;
    }
}
