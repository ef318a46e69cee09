// qnd-host: installs the component with the stand-in engine in a fresh folder, starts it on the
// stand-in host and passes one HTTP response through its filter. The body comes from a file or
// standard input; what the client receives goes to standard output. --help says how.
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "outside/host/InstalledFolder.h"
#include "outside/host/cli/CommandOptions.h"
#include "outside/host/cli/Interruption.h"
#include "outside/host/cli/ProxyRun.h"
#include "outside/host/cli/StandardStreams.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

constexpr int kEnded = 0;
constexpr int kFailed = 1;
constexpr int kAborted = 2;

void Fail(const std::string& message) {
    std::fprintf(stderr, "qnd-host: %s\n", message.c_str());
}

std::string Failure(const std::string& what, int error) {
    return what + ": " + std::strerror(error);
}

// The body, or nothing after saying why it cannot be read.
std::optional<std::string> ReadBody(const CommandOptions& options, const StandardStreams& streams) {
    std::string body;
    const int error =
        options.bodyFile ? ReadWholeFile(*options.bodyFile, body) : streams.ReadInput(body);
    if (error != 0) {
        Fail(Failure("cannot read " + options.bodyFile.value_or("standard input"), error));
        return std::nullopt;
    }
    return body;
}

// False after saying why the bytes could not be written.
bool WriteOutput(const StandardStreams& streams, const std::string& bytes) {
    const int error = streams.WriteOutput(bytes);
    if (error != 0) {
        Fail(Failure("cannot write standard output", error));
    }
    return error == 0;
}

const char* ReasonPhrase(uint32_t status) {
    switch (status) {
        case 200:
            return "OK";
        case 403:
            return "Forbidden";
        default:
            return "";
    }
}

std::string Response(const ProxyOutcome& outcome, bool include) {
    if (!include || outcome.status == 0) {
        return outcome.body;
    }
    return "HTTP/1.1 " + std::to_string(outcome.status) + " " + ReasonPhrase(outcome.status) +
           "\r\n" + WideToUtf8(outcome.headers.Build()) + outcome.body;
}

// Nothing when the run failed or was interrupted; the installed folder is gone either way.
std::optional<ProxyOutcome> Pass(const CommandOptions& options, std::string body) {
    const interruption::CleanupScope scope;
    InstalledFolder folder(options.sources);
    if (options.keep) {
        folder.Keep();
        std::fprintf(stderr, "qnd-host: installed in %s\n", folder.Root().c_str());
    }
    if (interruption::Received() != 0) {
        return std::nullopt;
    }
    ProxyOutcome outcome = RunProxy(folder,
                                    {Utf8ToWide(options.url), Utf8ToWide(options.contentType),
                                     std::move(body), 16384, options.verbose},
                                    [] { return interruption::Received() != 0; });
    if (interruption::Received() != 0) {
        return std::nullopt;
    }
    return outcome;
}

int Run(const CommandOptions& options, const StandardStreams& streams) {
    std::optional<std::string> body = ReadBody(options, streams);
    if (!body) {
        return kFailed;
    }
    const std::optional<ProxyOutcome> outcome = Pass(options, std::move(*body));
    if (!outcome) {
        return kFailed;
    }
    if (!WriteOutput(streams, Response(*outcome, options.include))) {
        return kFailed;
    }
    std::fprintf(stderr, "qnd-host: status %u, %zu body bytes%s\n", outcome->status,
                 outcome->body.size(), outcome->aborted ? ", connection aborted" : "");
    if (outcome->stalled) {
        Fail("the response never ended: the component had nothing left to do");
        return kFailed;
    }
    if (!outcome->finished) {
        Fail("the connection did not close in time");
        return kFailed;
    }
    return outcome->aborted ? kAborted : kEnded;
}

int Main(int argc, char** argv) {
    const StandardStreams streams;
    std::string error;
    const std::optional<CommandOptions> options = ParseCommandOptions(argc, argv, error);
    if (!options) {
        Fail(error);
        std::fputs(kCommandSynopsis, stderr);
        return kFailed;
    }
    if (options->help) {
        return WriteOutput(streams, std::string(kCommandSynopsis) + kCommandHelp) ? kEnded
                                                                                  : kFailed;
    }
    try {
        return Run(*options, streams);
    } catch (const std::exception& failure) {
        Fail(failure.what());
        return kFailed;
    }
}

}  // namespace
}  // namespace qnd

int main(int argc, char** argv) {
    qnd::interruption::Watch();
    const int status = qnd::Main(argc, argv);
    if (const int signal = qnd::interruption::Received(); signal != 0) {
        qnd::interruption::EndBy(signal);
    }
    return status;
}
