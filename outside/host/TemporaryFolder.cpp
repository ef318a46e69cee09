/*
 * Makes a uniquely named folder through mkdtemp and removes the whole tree in the destructor
 * unless Keep was called.
 */
#include "outside/host/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace qnd {
namespace fs = std::filesystem;

TemporaryFolder::TemporaryFolder(std::string_view prefix) {
    const fs::path parent = fs::temp_directory_path();
    std::string pattern = (parent / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so it needs a writable string.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder in " + parent.string() + ": " +
                                 std::strerror(errno));
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    if (!keep_) {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
}

}  // namespace qnd
