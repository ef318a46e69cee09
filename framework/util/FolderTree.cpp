#include "framework/util/FolderTree.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "framework/util/FolderSearch.h"
#include "framework/util/NativePath.h"
#include "framework/util/PathChecks.h"
#include "framework/util/PathText.h"
#include "framework/util/StringFormat.h"
#include "platform/FileProperties.h"
#include "platform/FolderListing.h"

namespace qnd {

namespace {

constexpr uint32_t kDefaultClusterSize = 4096;

// True when the folder was made or something of that name is there already.
bool MakeFolder(std::u16string_view path) {
    return ::mkdir(ToNativePath(path).c_str(), 0777) == 0 || errno == EEXIST;
}

void DeleteFile(const std::u16string& path, bool clearAttributes) {
    const std::string native = ToNativePath(path);
    if (clearAttributes) {
        WriteFileAttributes(native, kFileAttributeNormal);
    }
    ::unlink(native.c_str());
}

// No matches for a folder that cannot be read.
std::vector<FolderMatch> MatchesIn(std::u16string_view folder, std::u16string_view pattern) {
    return SearchFolder(folder, pattern).value_or(std::vector<FolderMatch>());
}

// Hands a failure text to the callback; the copy ends whatever it answers.
bool ReportCopyFailure(void* context, FolderCopyCallback callback, const std::u16string& message) {
    if (callback != nullptr) {
        callback(context, 0, message.c_str());
    }
    return false;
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
    if (folder.empty()) {
        return false;
    }
    const std::string native = ToNativePath(folder);
    if (!IsFolderNotLink(native)) {
        errno = ENOTDIR;
        return false;
    }
    DeleteFolderFiles(folder, u"*", true);
    return ::rmdir(native.c_str()) == 0;
}

void DeleteFolderFiles(std::u16string_view folder, std::u16string_view pattern,
                       bool removeSubfolders, bool clearAttributes) {
    if (folder.empty()) {
        return;
    }
    for (const FolderMatch& match : MatchesIn(folder, pattern)) {
        const std::u16string child = JoinPath(folder, match.name);
        if (!match.isFolder) {
            DeleteFile(child, clearAttributes);
        } else if (removeSubfolders) {
            DeleteFolderTree(child);
        }
    }
}

bool CopyFolderTree(std::u16string_view source, std::u16string_view target, void* context,
                    FolderCopyCallback callback) {
    if (source.empty() || target.empty()) {
        return false;
    }
    std::u16string message;
    if (!CreateFolderTree(target)) {
        FormatStringW(message, u"Failed to create folder %s (GetLastError: %d)",
                      std::u16string(target).c_str(), errno);
        return ReportCopyFailure(context, callback, message);
    }
    const auto entries = SearchFolder(source, u"*.*");
    if (!entries) {
        return false;
    }
    for (const FolderMatch& entry : *entries) {
        const std::u16string from = JoinPath(source, entry.name);
        const std::u16string to = JoinPath(target, entry.name);
        if (entry.isFolder) {
            if (!CopyFolderTree(from, to, context, callback)) {
                return false;
            }
            continue;
        }
        std::error_code error;
        if (!std::filesystem::copy_file(ToNativePath(from), ToNativePath(to), error)) {
            FormatStringW(message, u"Failed to copy file from %s to %s (GetLastError: %d)",
                          from.c_str(), to.c_str(), error.value());
            return ReportCopyFailure(context, callback, message);
        }
        if (callback != nullptr && !callback(context, entry.size, nullptr)) {
            return false;
        }
    }
    return true;
}

bool FolderHasSubfolders(std::u16string_view folder) {
    for (const FolderMatch& match : MatchesIn(folder, u"*.")) {
        if (match.isFolder) {
            return true;
        }
    }
    return false;
}

uint64_t GetFolderSize(std::u16string_view folder, uint32_t clusterSize, uint64_t& onDiskTotal) {
    uint64_t total = 0;
    for (const FolderMatch& entry : MatchesIn(folder, u"*")) {
        if (entry.isFolder) {
            total += GetFolderSize(JoinPath(folder, entry.name), clusterSize, onDiskTotal);
            continue;
        }
        total += entry.size;
        if (clusterSize != 0) {
            onDiskTotal += RoundUpToCluster(clusterSize, entry.size);
        }
    }
    return total;
}

uint64_t GetFolderSizeOnDisk(std::u16string_view folder, uint64_t& onDiskTotal) {
    onDiskTotal = 0;
    return GetFolderSize(folder, GetClusterSize(folder), onDiskTotal);
}

uint32_t GetClusterSize(std::u16string_view path) {
    return AllocationUnitSize(ToNativePath(path));
}

uint64_t RoundUpToCluster(uint32_t clusterSize, uint64_t size) {
    const uint64_t cluster = clusterSize == 0 ? kDefaultClusterSize : clusterSize;
    return (size + cluster - 1) / cluster * cluster;
}

}  // namespace qnd
