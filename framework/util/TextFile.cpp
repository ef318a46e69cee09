/*
 * Builds one path from folder and name, opens it for reading and gathers the content block by
 * block.
 */
#include "framework/util/TextFile.h"

#include <array>

#include "framework/util/NativePath.h"
#include "framework/util/PathText.h"
#include "platform/File.h"

namespace qnd {

std::string ReadFileToString(std::u16string_view folder, std::u16string_view name) {
    const std::u16string path = name.empty() ? std::u16string(folder) : JoinPath(folder, name);
    File file =
        File::Open(ToNativePath(path), {FileAccess::Read, FileDisposition::MustExist, true});
    std::string content;
    std::array<char, 8192> block;
    // A count of zero or less ends the loop, so the blocks read before a failure are kept.
    for (int64_t got; (got = file.Read(block.data(), block.size())) > 0;) {
        content.append(block.data(), static_cast<size_t>(got));
    }
    return content;
}

}  // namespace qnd
