#include "framework/util/FolderTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/util/FolderSearch.h"
#include "framework/util/NativePath.h"
#include "framework/util/PathChecks.h"
#include "framework/util/PathText.h"
#include "framework/util/StringFormat.h"
#include "framework/util/TextConversion.h"
#include "framework/util/TextMatch.h"
#include "platform/FileProperties.h"
#include "platform/FolderListing.h"

namespace qnd {

namespace {

constexpr uint32_t kDefaultClusterSize = 4096;

// A listed name is appended to the system's path as it is: a name holding "\\" is one name.
std::string NativeChild(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + '/' + name;
}

// A path of a copy both as the components' text, for messages, and as the system's path.
struct TreePath {
    std::u16string text;
    std::string native;

    TreePath Child(const std::string& name) const {
        return {JoinPath(text, Utf8ToWide(name)), NativeChild(native, name)};
    }
};

// True when the folder was made or something of that name is there already.
bool MakeFolder(std::u16string_view path) {
    return ::mkdir(ToNativePath(path).c_str(), 0777) == 0 || errno == EEXIST;
}

// True when the folder was made or is there already as a folder, not a link to one.
bool MakeChildFolder(const std::string& native) {
    return ::mkdir(native.c_str(), 0777) == 0 || (errno == EEXIST && IsFolderNotLink(native));
}

// Nothing for a folder that cannot be read.
std::optional<std::vector<FolderEntry>> EntriesOf(const std::string& native) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(native, entries)) {
        return std::nullopt;
    }
    return entries;
}

// A link's own attributes are not its target's, so only regular files are made writable.
void DeleteEntry(const std::string& native, const FolderEntry& entry, bool clearAttributes) {
    if (clearAttributes && !entry.isLink) {
        WriteFileAttributes(native, kFileAttributeNormal);
    }
    ::unlink(native.c_str());
}

bool DeleteTree(const std::string& native);

void DeleteMatches(const std::string& folder, std::u16string_view pattern, bool removeSubfolders,
                   bool clearAttributes) {
    for (const FolderEntry& entry : EntriesOf(folder).value_or(std::vector<FolderEntry>())) {
        if (!FileNameMatches(Utf8ToWide(entry.name), pattern)) {
            continue;
        }
        const std::string child = NativeChild(folder, entry.name);
        if (!entry.isFolder) {
            DeleteEntry(child, entry, clearAttributes);
        } else if (removeSubfolders) {
            DeleteTree(child);
        }
    }
}

bool DeleteTree(const std::string& native) {
    if (!IsFolderNotLink(native)) {
        errno = ENOTDIR;
        return false;
    }
    DeleteMatches(native, u"*", true, false);
    return ::rmdir(native.c_str()) == 0;
}

// Hands a failure text to the callback; the copy ends whatever it answers.
bool ReportCopyFailure(void* context, FolderCopyCallback callback, const std::u16string& message) {
    if (callback != nullptr) {
        callback(context, 0, message.c_str());
    }
    return false;
}

bool ReportFolderFailure(void* context, FolderCopyCallback callback, const std::u16string& folder) {
    std::u16string message;
    FormatStringW(message, u"Failed to create folder %s (GetLastError: %d)", folder.c_str(), errno);
    return ReportCopyFailure(context, callback, message);
}

// A link is copied as a link, so the copy never reaches what it points to.
bool CopyEntry(const TreePath& from, const TreePath& to, const FolderEntry& entry, void* context,
               FolderCopyCallback callback) {
    std::error_code error;
    if (entry.isLink) {
        std::filesystem::copy_symlink(from.native, to.native, error);
    } else {
        std::filesystem::copy_file(from.native, to.native, error);
    }
    if (error) {
        std::u16string message;
        FormatStringW(message, u"Failed to copy file from %s to %s (GetLastError: %d)",
                      from.text.c_str(), to.text.c_str(), error.value());
        return ReportCopyFailure(context, callback, message);
    }
    return callback == nullptr || callback(context, entry.size, nullptr);
}

bool CopyEntries(const TreePath& source, const TreePath& target, void* context,
                 FolderCopyCallback callback) {
    const auto entries = EntriesOf(source.native);
    if (!entries) {
        return false;
    }
    for (const FolderEntry& entry : *entries) {
        const TreePath from = source.Child(entry.name);
        const TreePath to = target.Child(entry.name);
        if (!entry.isFolder) {
            if (!CopyEntry(from, to, entry, context, callback)) {
                return false;
            }
        } else if (!MakeChildFolder(to.native)) {
            return ReportFolderFailure(context, callback, to.text);
        } else if (!CopyEntries(from, to, context, callback)) {
            return false;
        }
    }
    return true;
}

// Both paths are resolved as far as they exist, so a target reached through a link into the
// folder counts as inside it too.
bool IsSameOrInside(const std::string& path, const std::string& folder) {
    std::error_code pathError;
    std::error_code folderError;
    const std::filesystem::path resolvedPath = std::filesystem::weakly_canonical(path, pathError);
    const std::filesystem::path resolvedFolder =
        std::filesystem::weakly_canonical(folder, folderError);
    if (pathError || folderError) {
        return false;
    }
    const auto [folderEnd, pathAt] = std::mismatch(resolvedFolder.begin(), resolvedFolder.end(),
                                                   resolvedPath.begin(), resolvedPath.end());
    // A trailing separator of either path stands for no further component.
    return folderEnd == resolvedFolder.end() ||
           (std::next(folderEnd) == resolvedFolder.end() && folderEnd->empty());
}

uint64_t FolderSize(const std::string& folder, uint32_t clusterSize, uint64_t& onDiskTotal) {
    uint64_t total = 0;
    for (const FolderEntry& entry : EntriesOf(folder).value_or(std::vector<FolderEntry>())) {
        if (entry.isFolder) {
            total += FolderSize(NativeChild(folder, entry.name), clusterSize, onDiskTotal);
            continue;
        }
        total += entry.size;
        if (clusterSize != 0) {
            onDiskTotal += RoundUpToCluster(clusterSize, entry.size);
        }
    }
    return total;
}

}  // namespace

bool CreateFolderTree(std::u16string_view path) {
    std::u16string normalized(path);
    const bool unc = NormalizeBackslashes(normalized);
    int found = 0;
    for (size_t at = normalized.find(u'\\', unc ? 2 : 0); at != normalized.npos;
         at = normalized.find(u'\\', at + 1), ++found) {
        const std::u16string_view folder = std::u16string_view(normalized).substr(0, at);
        const bool root = folder.empty() || folder.back() == u':' || (unc && found < 2);
        if (!root && !MakeFolder(folder)) {
            return false;
        }
    }
    if (!MakeFolder(path)) {
        return false;
    }
    if (!FolderExists(path)) {
        errno = EEXIST;
        return false;
    }
    return true;
}

bool DeleteFolderTree(std::u16string_view folder) {
    return !folder.empty() && DeleteTree(ToNativePath(folder));
}

void DeleteFolderFiles(std::u16string_view folder, std::u16string_view pattern,
                       bool removeSubfolders, bool clearAttributes) {
    if (!folder.empty()) {
        DeleteMatches(ToNativePath(folder), pattern, removeSubfolders, clearAttributes);
    }
}

bool CopyFolderTree(std::u16string_view source, std::u16string_view target, void* context,
                    FolderCopyCallback callback) {
    if (source.empty() || target.empty()) {
        return false;
    }
    const TreePath from{std::u16string(source), ToNativePath(source)};
    const TreePath to{std::u16string(target), ToNativePath(target)};
    // The copy would list its own copies among the source's entries and never end.
    if (IsSameOrInside(to.native, from.native)) {
        std::u16string message;
        FormatStringW(message, u"Failed to copy folder %s into itself at %s", from.text.c_str(),
                      to.text.c_str());
        return ReportCopyFailure(context, callback, message);
    }
    if (!CreateFolderTree(target)) {
        return ReportFolderFailure(context, callback, to.text);
    }
    return CopyEntries(from, to, context, callback);
}

bool FolderHasSubfolders(std::u16string_view folder) {
    for (const FolderMatch& match :
         SearchFolder(folder, u"*.").value_or(std::vector<FolderMatch>())) {
        if (match.isFolder) {
            return true;
        }
    }
    return false;
}

uint64_t GetFolderSize(std::u16string_view folder, uint32_t clusterSize, uint64_t& onDiskTotal) {
    return FolderSize(ToNativePath(folder), clusterSize, onDiskTotal);
}

uint64_t GetFolderSizeOnDisk(std::u16string_view folder, uint64_t& onDiskTotal) {
    onDiskTotal = 0;
    return GetFolderSize(folder, GetClusterSize(folder), onDiskTotal);
}

uint32_t GetClusterSize(std::u16string_view path) {
    return AllocationUnitSize(ToNativePath(path));
}

// Saturates where the next multiple is past the largest size.
uint64_t RoundUpToCluster(uint32_t clusterSize, uint64_t size) {
    const uint64_t cluster = clusterSize == 0 ? kDefaultClusterSize : clusterSize;
    const uint64_t remainder = size % cluster;
    if (remainder == 0) {
        return size;
    }
    const uint64_t step = cluster - remainder;
    return size > UINT64_MAX - step ? UINT64_MAX : size + step;
}

}  // namespace qnd
