#include "framework/util/TextFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>

#include "framework/util/NativePath.h"
#include "framework/util/PathText.h"

namespace qnd {

std::string ReadFileToString(std::u16string_view folder, std::u16string_view name) {
    const std::u16string path = name.empty() ? std::u16string(folder) : JoinPath(folder, name);
    const int file = open(ToNativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        return {};
    }
    posix_fadvise(file, 0, 0, POSIX_FADV_SEQUENTIAL);
    std::string content;
    std::array<char, 8192> block;
    for (ssize_t got; (got = read(file, block.data(), block.size())) > 0;) {
        content.append(block.data(), static_cast<size_t>(got));
    }
    close(file);
    return content;
}

}  // namespace qnd
