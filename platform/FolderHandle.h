// An open folder through which a tree is walked by name, relative to the folder itself: a child
// folder is never opened through a symbolic link, so a folder swapped for a link while the walk
// runs is not followed, and what the walk does to an entry happens in the folder it listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/FolderListing.h"

namespace qnd {

class FolderHandle {
  public:
    enum class AtLink { Follow, Refuse };

    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(FolderHandle&& other) noexcept;
    FolderHandle& operator=(FolderHandle&& other) noexcept;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // The folder at a native path; closed (errno set) when it is none, or with Refuse a link.
    static FolderHandle Open(const std::string& nativePath, AtLink atLink);
    // The child folder of that name, never through a link; closed (errno set) otherwise.
    FolderHandle OpenChild(const std::string& name) const;

    bool IsOpen() const { return descriptor_ >= 0; }

    // Every entry except "." and "..", in the order the system gives them; false (errno set)
    // when the folder cannot be read.
    bool List(std::vector<FolderEntry>& entries) const;
    // Creates the child folder; true when it is there at the end as a folder, not a link
    // (errno EEXIST when something else has the name).
    bool MakeChild(const std::string& name) const;
    // Deletes the child file or link, or with folder the empty child folder; errno on failure.
    bool Remove(const std::string& name, bool folder) const;
    // Clears the read-only attribute of a regular child file without following a link.
    bool MakeFileWritable(const std::string& name) const;
    // Copies the child file into a new file of that name in the target folder, or the child
    // link as a link; never over an existing entry. On failure errno says why.
    bool CopyChildTo(const std::string& name, bool isLink, const FolderHandle& target) const;

  private:
    explicit FolderHandle(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
};

}  // namespace qnd
