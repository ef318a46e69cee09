#include "platform/FolderHandle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

namespace fs = std::filesystem;

// The walk goes on from the folder it opened, whatever is put at that folder's path later.
TEST(FolderHandle, AFolderSwappedForALinkIsNeitherOpenedNorWrittenThrough) {
    ScratchFolder folder;
    folder.Write("tree/sub/inner", "inner");
    folder.Write("outside/kept", "kept");
    const FolderHandle tree = FolderHandle::Open(folder / "tree", FolderHandle::AtLink::Refuse);
    ASSERT_TRUE(tree.IsOpen());
    const FolderHandle sub = tree.OpenChild("sub");
    ASSERT_TRUE(sub.IsOpen());

    fs::rename(folder / "tree", folder / "moved");
    fs::create_directory_symlink(folder / "outside", folder / "tree");
    fs::rename(folder / "moved/sub", folder / "moved/sub-away");
    fs::create_directory_symlink(folder / "outside", folder / "moved/sub");

    EXPECT_FALSE(tree.OpenChild("sub").IsOpen());
    EXPECT_FALSE(FolderHandle::Open(folder / "tree", FolderHandle::AtLink::Refuse).IsOpen());
    std::vector<FolderEntry> entries;
    ASSERT_TRUE(sub.List(entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "inner");
    EXPECT_TRUE(sub.Remove("inner", false));
    EXPECT_FALSE(fs::exists(folder / "moved/sub-away/inner"));
    EXPECT_EQ(ReadWholeFile(folder / "outside/kept"), "kept");
    EXPECT_FALSE(sub.CopyChildTo("missing", false, tree));
    EXPECT_TRUE(FolderHandle::Open(folder / "outside", FolderHandle::AtLink::Refuse)
                    .CopyChildTo("kept", false, tree));
    EXPECT_EQ(ReadWholeFile(folder / "moved/kept"), "kept");
    EXPECT_EQ(fs::directory_entry(folder / "outside").exists(), true);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "outside"), fs::directory_iterator()),
              1);
}

}  // namespace
}  // namespace qnd
