// Creating, deleting, copying and measuring folder trees. The names a folder lists are used as
// they are (a name holding "\\" is one name), and symbolic links inside a tree are never followed.
#pragma once

#include <cstdint>
#include <string_view>

namespace qnd {

// Told of each copied file: the caller's context, the file's size and no message; or, after a
// failure, 0 and the failure text, when its result no longer counts. False stops the copy.
using FolderCopyCallback = bool (*)(void* context, uint64_t size, const char16_t* message);

// Creates every missing folder of the path, never the server and share of a UNC path; true when
// the whole path is a folder at the end. On failure errno tells why.
bool CreateFolderTree(std::u16string_view path);
// Deletes everything below the folder, then the folder; true when the folder itself went.
// Symbolic links are deleted, never followed.
bool DeleteFolderTree(std::u16string_view folder);
// Deletes the files and links of the folder that match the pattern and, with removeSubfolders,
// the matching subfolders with their trees. clearAttributes first makes each file writable.
void DeleteFolderFiles(std::u16string_view folder, std::u16string_view pattern,
                       bool removeSubfolders, bool clearAttributes = false);
// Copies the tree below source into target, never over an existing file, and a link as a link;
// false on an empty argument, an unreadable source, a failure, or when the callback stops it.
bool CopyFolderTree(std::u16string_view source, std::u16string_view target, void* context,
                    FolderCopyCallback callback);
// True when the folder holds a subfolder whose name has no dot.
bool FolderHasSubfolders(std::u16string_view folder);

// The total size of the files below the folder. With a cluster size, each file's size rounded up
// to whole clusters is also added to onDiskTotal, which the caller sets first.
uint64_t GetFolderSize(std::u16string_view folder, uint32_t clusterSize, uint64_t& onDiskTotal);
// GetFolderSize with the cluster size of the folder's volume; onDiskTotal starts at 0.
uint64_t GetFolderSizeOnDisk(std::u16string_view folder, uint64_t& onDiskTotal);
// The allocation unit of the volume that holds the path; 0 when it cannot be read.
uint32_t GetClusterSize(std::u16string_view path);
// Up to a multiple of the cluster size, at most UINT64_MAX; a cluster size of 0 counts as 4096.
uint64_t RoundUpToCluster(uint32_t clusterSize, uint64_t size);

}  // namespace qnd
