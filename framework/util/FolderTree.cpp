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
#include "framework/util/TextMatch.h"
#include "platform/FileProperties.h"
#include "platform/FolderHandle.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

// Used by RoundUpToCluster when the caller has no cluster size to give.
constexpr uint32_t kDefaultClusterSize = 4096;

// A folder of a copy: its text, for messages, and the folder itself, through which the walk
// goes on by name.
struct TreeFolder {
    std::u16string text;
    FolderHandle handle;

    std::u16string ChildText(const std::string& name) const {
        return JoinPath(text, Utf8ToWide(name));
    }
};

// True when the folder was made or something of that name is there already.
bool MakeFolder(std::u16string_view path) {
    // EEXIST also covers a plain file of that name, which is why CreateFolderTree checks for a
    // folder at its end.
    return ::mkdir(ToNativePath(path).c_str(), 0777) == 0 || errno == EEXIST;
}

// Nothing for a folder that cannot be read.
std::optional<std::vector<FolderEntry>> EntriesOf(const FolderHandle& folder) {
    std::vector<FolderEntry> entries;
    if (!folder.IsOpen() || !folder.List(entries)) {
        return std::nullopt;
    }
    return entries;
}

// A link's own attributes are not its target's, so only regular files are made writable.
void DeleteEntry(const FolderHandle& folder, const FolderEntry& entry, bool clearAttributes) {
    if (clearAttributes && !entry.isLink) {
        folder.MakeFileWritable(entry.name);
    }
    folder.Remove(entry.name, false);
}

bool DeleteTree(const FolderHandle& parent, const std::string& name);

void DeleteMatches(const FolderHandle& folder, std::u16string_view pattern, bool removeSubfolders,
                   bool clearAttributes) {
    for (const FolderEntry& entry : EntriesOf(folder).value_or(std::vector<FolderEntry>())) {
        if (!FileNameMatches(Utf8ToWide(entry.name), pattern)) {
            continue;
        }
        if (!entry.isFolder) {
            DeleteEntry(folder, entry, clearAttributes);
        } else if (removeSubfolders) {
            DeleteTree(folder, entry.name);
        }
    }
}

// The child is emptied through its own handle, so a link put in its place is not followed.
bool DeleteTree(const FolderHandle& parent, const std::string& name) {
    {
        const FolderHandle child = parent.OpenChild(name);
        if (!child.IsOpen()) {
            return false;
        }
        DeleteMatches(child, u"*", true, false);
    }
    return parent.Remove(name, true);
}

// Hands a failure text to the callback; the copy ends whatever it answers.
bool ReportCopyFailure(void* context, FolderCopyCallback callback, const std::u16string& message) {
    if (callback != nullptr) {
        // A message with size 0 marks a failure; for a copied entry CopyEntry passes the entry's
        // size and a null message.
        callback(context, 0, message.c_str());
    }
    return false;
}

bool ReportFolderFailure(void* context, FolderCopyCallback callback, const std::u16string& folder) {
    std::u16string message;
    // Reads errno as the failed call left it, so callers must come here directly after the
    // failure.
    FormatStringW(message, u"Failed to create folder %s (GetLastError: %d)", folder.c_str(), errno);
    return ReportCopyFailure(context, callback, message);
}

bool ReportReadFailure(void* context, FolderCopyCallback callback, const std::u16string& folder) {
    std::u16string message;
    FormatStringW(message, u"Failed to read folder %s (GetLastError: %d)", folder.c_str(), errno);
    return ReportCopyFailure(context, callback, message);
}

// A link is copied as a link, so the copy never reaches what it points to.
bool CopyEntry(const TreeFolder& source, const TreeFolder& target, const FolderEntry& entry,
               void* context, FolderCopyCallback callback) {
    if (!source.handle.CopyChildTo(entry.name, entry.isLink, target.handle)) {
        std::u16string message;
        FormatStringW(message, u"Failed to copy file from %s to %s (GetLastError: %d)",
                      source.ChildText(entry.name).c_str(), target.ChildText(entry.name).c_str(),
                      errno);
        return ReportCopyFailure(context, callback, message);
    }
    return callback == nullptr || callback(context, entry.size, nullptr);
}

bool CopyEntries(const TreeFolder& source, const TreeFolder& target, void* context,
                 FolderCopyCallback callback) {
    const auto entries = EntriesOf(source.handle);
    if (!entries) {
        return ReportReadFailure(context, callback, source.text);
    }
    for (const FolderEntry& entry : *entries) {
        if (!entry.isFolder) {
            if (!CopyEntry(source, target, entry, context, callback)) {
                return false;
            }
            continue;
        }
        TreeFolder to{target.ChildText(entry.name), {}};
        if (!target.handle.MakeChild(entry.name) ||
            !(to.handle = target.handle.OpenChild(entry.name)).IsOpen()) {
            return ReportFolderFailure(context, callback, to.text);
        }
        const TreeFolder from{source.ChildText(entry.name), source.handle.OpenChild(entry.name)};
        if (!CopyEntries(from, to, context, callback)) {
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

uint64_t FolderSize(const FolderHandle& folder, uint32_t clusterSize, uint64_t& onDiskTotal) {
    uint64_t total = 0;
    for (const FolderEntry& entry : EntriesOf(folder).value_or(std::vector<FolderEntry>())) {
        if (entry.isFolder) {
            total += FolderSize(folder.OpenChild(entry.name), clusterSize, onDiskTotal);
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
    // Counts the separators passed. In a path such as \\server\share\a\b the first two prefixes
    // name the server and the share, which cannot be created; the third, ending in "a", is the
    // first one made.
    int found = 0;
    for (size_t at = normalized.find(u'\\', unc ? 2 : 0); at != normalized.npos;
         at = normalized.find(u'\\', at + 1), ++found) {
        const std::u16string_view folder = std::u16string_view(normalized).substr(0, at);
        // Also skipped are the empty prefix of a path starting with a backslash and a drive such
        // as "C:".
        const bool root = folder.empty() || folder.back() == u':' || (unc && found < 2);
        if (!root && !MakeFolder(folder)) {
            return false;
        }
    }
    // The loop makes only prefixes that end before a backslash, so the last folder is made here.
    if (!MakeFolder(path)) {
        return false;
    }
    if (!FolderExists(path)) {
        // Something other than a folder has the name; errno is set so that a caller's message
        // gives a fitting reason.
        errno = EEXIST;
        return false;
    }
    return true;
}

bool DeleteFolderTree(std::u16string_view folder) {
    if (folder.empty()) {
        return false;
    }
    const std::string native = ToNativePath(folder);
    {
        const FolderHandle top = FolderHandle::Open(native, FolderHandle::AtLink::Refuse);
        if (!top.IsOpen()) {
            errno = ENOTDIR;
            return false;
        }
        DeleteMatches(top, u"*", true, false);
    }
    return ::rmdir(native.c_str()) == 0;
}

void DeleteFolderFiles(std::u16string_view folder, std::u16string_view pattern,
                       bool removeSubfolders, bool clearAttributes) {
    if (!folder.empty()) {
        DeleteMatches(FolderHandle::Open(ToNativePath(folder), FolderHandle::AtLink::Follow),
                      pattern, removeSubfolders, clearAttributes);
    }
}

bool CopyFolderTree(std::u16string_view source, std::u16string_view target, void* context,
                    FolderCopyCallback callback) {
    if (source.empty() || target.empty()) {
        return false;
    }
    const std::string sourceNative = ToNativePath(source);
    const std::string targetNative = ToNativePath(target);
    // The copy would list its own copies among the source's entries and never end.
    if (IsSameOrInside(targetNative, sourceNative)) {
        std::u16string message;
        FormatStringW(message, u"Failed to copy folder %s into itself at %s",
                      std::u16string(source).c_str(), std::u16string(target).c_str());
        return ReportCopyFailure(context, callback, message);
    }
    const TreeFolder from{std::u16string(source),
                          FolderHandle::Open(sourceNative, FolderHandle::AtLink::Follow)};
    if (!from.handle.IsOpen()) {
        return ReportReadFailure(context, callback, from.text);
    }
    TreeFolder to{std::u16string(target), {}};
    if (!CreateFolderTree(target) ||
        !(to.handle = FolderHandle::Open(targetNative, FolderHandle::AtLink::Follow)).IsOpen()) {
        return ReportFolderFailure(context, callback, to.text);
    }
    return CopyEntries(from, to, context, callback);
}

bool FolderHasSubfolders(std::u16string_view folder) {
    // Ends at the first folder found; a folder that cannot be read gives false.
    for (const FolderMatch& match :
         SearchFolder(folder, u"*.").value_or(std::vector<FolderMatch>())) {
        if (match.isFolder) {
            return true;
        }
    }
    return false;
}

uint64_t GetFolderSize(std::u16string_view folder, uint32_t clusterSize, uint64_t& onDiskTotal) {
    return FolderSize(FolderHandle::Open(ToNativePath(folder), FolderHandle::AtLink::Follow),
                      clusterSize, onDiskTotal);
}

uint64_t GetFolderSizeOnDisk(std::u16string_view folder, uint64_t& onDiskTotal) {
    // Unlike GetFolderSize, this starts the sum from zero.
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
    // Exact multiples stay as they are, and so does an empty file's size of 0.
    if (remainder == 0) {
        return size;
    }
    const uint64_t step = cluster - remainder;
    // Compared before adding, because the sum could wrap round. For 10000 bytes in clusters of
    // 4096 the remainder is 1808, the step 2288 and the result 12288.
    return size > UINT64_MAX - step ? UINT64_MAX : size + step;
}

}  // namespace qnd
