/*
 * Answers questions about paths. The existence checks ask the file system, while IsPathInside()
 * compares normalized path texts, so the paths it is given need not exist.
 */
#include "framework/util/PathChecks.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "framework/util/FileContent.h"
#include "framework/util/NativePath.h"
#include "platform/WideChar.h"

namespace qnd {

namespace {

constexpr int64_t kReadabilityProbe = 32;

// Empty when the working folder cannot be read.
std::string CanonicalPath(std::u16string_view path) {
    // A relative path is completed with the working folder, then "." and ".." are folded in the
    // text alone, without resolving links.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(ToNativePath(path), error);
    return error ? std::string() : absolute.lexically_normal().string();
}

}  // namespace

bool FolderExists(std::u16string_view path) {
    struct stat status {};
    // stat() follows links, so a link to a folder counts as a folder.
    return ::stat(ToNativePath(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool PathExists(std::u16string_view path) {
    struct stat status {};
    // lstat() looks at the link itself, so a link whose target is gone still exists here.
    return ::lstat(ToNativePath(path).c_str(), &status) == 0;
}

bool IsFileReadable(std::u16string_view path) {
    return ReadFileBytes(path, kReadabilityProbe).has_value();
}

bool IsPathInside(std::u16string_view path, std::u16string_view folder) {
    if (path.empty() || folder.empty()) {
        return false;
    }
    const std::string canonicalPath = CanonicalPath(path);
    std::string canonicalFolder = CanonicalPath(folder);
    if (canonicalPath.empty() || canonicalFolder.empty()) {
        return false;
    }
    // The closing slash keeps "/opt/qndx/a" from counting as inside "/opt/qnd". It also means that
    // "/opt/qnd" itself is not inside that folder, while "/opt/qnd/" is.
    if (!canonicalFolder.ends_with('/')) {
        canonicalFolder += '/';
    }
    return canonicalPath.size() >= canonicalFolder.size() &&
           EqualsNoCase(std::string_view(canonicalPath).substr(0, canonicalFolder.size()),
                        canonicalFolder);
}

}  // namespace qnd
