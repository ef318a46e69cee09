/*
 * Makes sure descriptors 0 to 2 are occupied and remembers whether input and output were really
 * open, then offers read and write loops that return 0 or an errno value.
 */
#include "outside/host/cli/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace qnd {
namespace {

bool HoldOpen(int descriptor) {
    // A closed standard descriptor would be given to the next file opened, and output meant for
    // the stream would land in that file.
    if (fcntl(descriptor, F_GETFD) != -1) {
        return true;
    }
    const int null = open("/dev/null", O_RDWR);
    // open returns the lowest free number, which may be the descriptor itself; closing it then
    // would undo the work.
    if (null != -1 && null != descriptor) {
        dup2(null, descriptor);
        close(null);
    }
    return false;
}

}  // namespace

StandardStreams::StandardStreams()
    : inputOpen_(HoldOpen(STDIN_FILENO)), outputOpen_(HoldOpen(STDOUT_FILENO)) {
    HoldOpen(STDERR_FILENO);
}

int StandardStreams::ReadInput(std::string& content) const {
    // Reports EBADF, since reading the /dev/null placeholder would pass for empty input.
    return inputOpen_ ? ReadAll(STDIN_FILENO, content) : EBADF;
}

int StandardStreams::WriteOutput(std::string_view bytes) const {
    return outputOpen_ ? WriteAll(STDOUT_FILENO, bytes) : EBADF;
}

int ReadAll(int descriptor, std::string& content) {
    std::array<char, 65536> piece;
    for (;;) {
        const ssize_t got = read(descriptor, piece.data(), piece.size());
        if (got == 0) {
            return 0;
        }
        // An interrupted read falls through and is tried again.
        if (got < 0 && errno != EINTR) {
            return errno;
        }
        if (got > 0) {
            content.append(piece.data(), static_cast<size_t>(got));
        }
    }
}

int ReadWholeFile(const std::string& path, std::string& content) {
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file == -1) {
        return errno;
    }
    const int error = ReadAll(file, content);
    close(file);
    return error;
}

int WriteAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = write(descriptor, bytes.data(), bytes.size());
        if (sent < 0 && errno != EINTR) {
            return errno;
        }
        // A write may take only part: after 60 of 100 bytes, the loop goes on with the remaining
        // 40.
        if (sent > 0) {
            bytes.remove_prefix(static_cast<size_t>(sent));
        }
    }
    return 0;
}

}  // namespace qnd
