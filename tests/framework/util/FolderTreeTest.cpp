#include "framework/util/FolderTree.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/util/FolderSearch.h"
#include "framework/util/TextMatch.h"
#include "platform/TextConversion.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

namespace fs = std::filesystem;

std::u16string Wide(const fs::path& path) {
    return Utf8ToWide(path.string());
}

// The folder's path in the components' own form, with "\\" separators.
std::u16string Backslashed(const ScratchFolder& folder, std::u16string_view below) {
    // Only the scratch folder's own separators are converted; the part below it is added as given,
    // so a test can mix both kinds there.
    std::u16string path = Wide(folder.Path());
    std::replace(path.begin(), path.end(), u'/', u'\\');
    return path + u"\\" + std::u16string(below);
}

// A pattern has to cover the whole name, letter case is ignored, and "?" stands for one character.
TEST(FileNameMatches, FolderSearchPatterns) {
    struct Case {
        std::u16string name, pattern;
        bool matches;
    };
    // "*.*" takes every name here, even "README" without a dot, whereas "*." takes only names that
    // have no dot. The end ".*" may match nothing, so "a" fits "a.*", but "ab" does not. "b.a" is
    // expected not to fit "*a.*".
    const Case cases[] = {
        {u"page.html", u"*", true},
        {u"README", u"*", true},
        {u"page.html", u"*.*", true},
        {u"README", u"*.*", true},
        {u".hidden", u"*.*", true},
        {u"README", u"*.", true},
        {u"page.html", u"*.", false},
        {u".hidden", u"*.", false},
        {u"page.html", u"*.html", true},
        {u"PAGE.HTML", u"*.html", true},
        {u"page.Html", u"*.HTML", true},
        {u"page.htm", u"*.html", false},
        {u"page.html.bak", u"*.html", false},
        {u"html", u"*.html", false},
        {u"a", u"a.*", true},
        {u"a.b", u"a.*", true},
        {u"ab", u"a.*", false},
        {u"b.a", u"*a.*", false},
        {u"base1.avc", u"base?.avc", true},
        {u"base12.avc", u"base?.avc", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameMatches(c.name, c.pattern), c.matches)
            << WideToUtf8(c.name) << " ~ " << WideToUtf8(c.pattern);
    }
}

// A folder that cannot be listed gives no value at all, which a caller can tell from a list of
// matches. The empty path is treated the same way.
TEST(SearchFolder, FindsMatchingEntriesAndTellsAnUnreadableFolder) {
    ScratchFolder folder;
    folder.Write("one.html", "1");
    folder.Write("TWO.HTML", "22");
    folder.Write("three.txt", "");
    // Folders are matched by name just like files and are told apart by isFolder.
    fs::create_directory(folder / "pages.html");
    auto matches = SearchFolder(Wide(folder.Path()), u"*.html");
    ASSERT_TRUE(matches.has_value());
    // The order of a directory listing is not defined, so the matches are sorted first. Comparison
    // is by character code, which puts the upper-case "TWO.HTML" before "one.html".
    std::sort(matches->begin(), matches->end(),
              [](const FolderMatch& a, const FolderMatch& b) { return a.name < b.name; });
    ASSERT_EQ(matches->size(), 3u);
    EXPECT_EQ((*matches)[0].name, u"TWO.HTML");
    EXPECT_EQ((*matches)[0].size, 2u);
    EXPECT_EQ((*matches)[1].name, u"one.html");
    EXPECT_EQ((*matches)[2].name, u"pages.html");
    EXPECT_TRUE((*matches)[2].isFolder);
    EXPECT_FALSE(SearchFolder(Wide(folder / "missing"), u"*").has_value());
    EXPECT_FALSE(SearchFolder(u"", u"*").has_value());
}

TEST(CreateFolderTree, CreatesEveryMissingLevelWithEitherSeparator) {
    ScratchFolder folder;
    // The first path occurs twice because a tree that already exists also counts as success. In
    // "f\\g\" the doubled and the closing separator must not produce a level with an empty name,
    // so the result is just f/g.
    const std::u16string paths[] = {
        Backslashed(folder, u"a\\b"),    Backslashed(folder, u"a\\b"),
        Wide(folder.Path()) + u"/c/d/e", Backslashed(folder, u"f\\\\g\\"),
        Backslashed(folder, u"h/i\\j"),
    };
    for (const auto& path : paths) {
        EXPECT_TRUE(CreateFolderTree(path)) << WideToUtf8(path);
    }
    for (const char* below : {"a/b", "c/d/e", "f/g", "h/i/j"}) {
        EXPECT_TRUE(fs::is_directory(folder / below)) << below;
    }
}

TEST(CreateFolderTree, FailsWhenAFileIsInTheWay) {
    ScratchFolder folder;
    folder.Write("file", "x");
    EXPECT_FALSE(CreateFolderTree(Backslashed(folder, u"file\\below")));
    // The file blocks the way further up than the last level, and the call still has to fail.
    EXPECT_FALSE(CreateFolderTree(Backslashed(folder, u"file\\below\\deeper")));
    // Something of that name at the end is not a folder either.
    EXPECT_FALSE(CreateFolderTree(Backslashed(folder, u"file")));
    EXPECT_TRUE(fs::is_regular_file(folder / "file"));
}

TEST(CreateFolderTree, NeverCreatesTheServerOrShareOfAUncPath) {
    // "\\srv\share" reaches the system as "//srv/share", which Linux reads as "/srv/share".
    const std::u16string server = u"\\\\qnd-no-such-server-7b";
    // If this folder existed beforehand, the check at the end would prove nothing.
    ASSERT_FALSE(fs::exists("/qnd-no-such-server-7b"));
    EXPECT_FALSE(CreateFolderTree(server + u"\\share\\x\\y"));
    EXPECT_FALSE(fs::exists("/qnd-no-such-server-7b"));
}

// A link inside the tree is removed as a link, and the folder it leads to keeps its content.
TEST(DeleteFolderTree, RemovesTheTreeButNotWhatALinkPointsTo) {
    ScratchFolder folder;
    fs::create_directories(folder / "tree/sub/deeper");
    folder.Write("tree/file", "x");
    folder.Write("tree/sub/deeper/file", "y");
    fs::create_directory(folder / "outside");
    folder.Write("outside/kept", "z");
    fs::create_directory_symlink(folder / "outside", folder / "tree/sub/link");
    // A read-only file must not stop the deletion. On Linux, removing a name depends on the
    // permissions of the folder that holds it, not on those of the file.
    ASSERT_EQ(::chmod((folder / "tree/file").c_str(), 0444), 0);
    EXPECT_TRUE(DeleteFolderTree(Backslashed(folder, u"tree")));
    EXPECT_FALSE(fs::exists(folder / "tree"));
    EXPECT_TRUE(fs::exists(folder / "outside/kept"));

    // A link given as the root of the tree is refused, unlike a link found inside the tree.
    fs::create_directory_symlink(folder / "outside", folder / "link");
    EXPECT_FALSE(DeleteFolderTree(Wide(folder / "link")));
    EXPECT_TRUE(fs::exists(folder / "outside/kept"));
    EXPECT_FALSE(DeleteFolderTree(Wide(folder / "missing")));
    EXPECT_FALSE(DeleteFolderTree(u""));
}

TEST(DeleteFolderFiles, DeletesMatchingFilesAndOnlyOptionallySubfolders) {
    struct Case {
        std::u16string pattern;
        bool removeSubfolders;
        std::vector<std::string> left;
    };
    // "left" lists what must remain, in sorted order. Without removeSubfolders even "*" keeps
    // sub.html, a folder; with it "*.html" removes that folder together with the file inside. "*."
    // fits none of the names with a dot and so removes only "nodot".
    const Case cases[] = {
        {u"*.html", false, {"keep.txt", "sub.html"}},
        {u"*.html", true, {"keep.txt"}},
        {u"*", false, {"sub.html"}},
        {u"*.", true, {"a.HTML", "b.html", "keep.txt", "sub.html"}},
    };
    // Deleting alters the tree, so each case starts with a new one.
    for (const auto& c : cases) {
        ScratchFolder folder;
        folder.Write("a.HTML", "");
        folder.Write("b.html", "");
        folder.Write("keep.txt", "");
        fs::create_directory(folder / "sub.html");
        folder.Write("sub.html/inner.html", "");
        fs::create_directory(folder / "nodot");
        // One matching file is read-only, and "*.html" and "*" are expected to delete it all the
        // same.
        ASSERT_EQ(::chmod((folder / "b.html").c_str(), 0444), 0);
        DeleteFolderFiles(Wide(folder.Path()), c.pattern, c.removeSubfolders, true);
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            // "nodot" is kept out of the list and checked separately below, where it must be gone
            // only for the pattern "*." with removeSubfolders.
            if (entry.path().filename() != "nodot") {
                left.push_back(entry.path().filename().string());
            }
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << WideToUtf8(c.pattern);
        EXPECT_EQ(fs::exists(folder / "nodot"), !(c.removeSubfolders && c.pattern == u"*."));
    }
}

// On Linux "\" is an ordinary character of a name; a listed name must never be split at it, or
// a file named "..\victim" inside the tree would stand for "victim" beside the tree.
const char* const kNamesWithBackslashes[] = {"..\\victim", "sub\\..\\..\\victim", "a\\b"};

// Covers both deleting functions, with names that would lead elsewhere if their backslashes were
// taken as separators.
TEST(DeleteFolderTree, TakesListedNamesAsTheyAreAndStaysInsideTheTree) {
    for (const char* name : kNamesWithBackslashes) {
        SCOPED_TRACE(name);
        ScratchFolder folder;
        folder.Write("victim", "outside");
        folder.Write(std::string("tree/sub/") + name, "inside");
        // If split, "files/..\victim" would mean the file "victim" next to "files", and
        // "files/sub\..\..\victim" would end there too. That file holds "outside", so the last
        // check notices if it was hit.
        folder.Write(std::string("files/") + name, "inside");

        EXPECT_TRUE(DeleteFolderTree(Backslashed(folder, u"tree")));
        DeleteFolderFiles(Backslashed(folder, u"files"), u"*", false, true);

        EXPECT_FALSE(fs::exists(folder / "tree"));
        EXPECT_TRUE(fs::is_empty(folder / "files"));
        EXPECT_EQ(ReadWholeFile(folder / "victim"), "outside");
    }
}

TEST(DeleteFolderFiles, DeletesALinkItselfAndNeverChangesItsTarget) {
    ScratchFolder folder;
    const std::string target = folder.Write("outside/read-only", "kept");
    // chmod follows links, so making a link writable before deleting it would in fact change the
    // target. The mode is therefore compared at the end as well as the content.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    fs::create_directory(folder / "files");
    fs::create_symlink(target, folder / "files/to-file");
    fs::create_directory_symlink(folder / "outside", folder / "files/to-folder");

    DeleteFolderFiles(Backslashed(folder, u"files"), u"*", true, true);

    EXPECT_TRUE(fs::is_empty(folder / "files"));
    EXPECT_EQ(ReadWholeFile(target), "kept");
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    // The mask leaves only the permission bits, since st_mode also holds the file type.
    EXPECT_EQ(status.st_mode & 0777, 0444u);
}

// Collects the reports of one copy. The default limit is far above the number of entries in these
// trees, so a copy is stopped only when a test lowers it.
struct CopyLog {
    std::vector<uint64_t> sizes;
    std::vector<std::u16string> messages;
    size_t stopAfter = 1000;

    // Called through a plain function pointer, hence static, with the log passed back as the
    // context. A message comes only with a failure; the text is copied, so the pointer need not
    // outlive the call.
    static bool Record(void* context, uint64_t size, const char16_t* message) {
        auto* log = static_cast<CopyLog*>(context);
        log->sizes.push_back(size);
        if (message != nullptr) {
            log->messages.emplace_back(message);
        }
        // Returning false asks the copy to stop. With stopAfter at 1, the first report already
        // gives 1 < 1, which is false.
        return log->sizes.size() < log->stopAfter;
    }
};

TEST(CopyFolderTree, CopiesEveryFileAndReportsItsSize) {
    ScratchFolder folder;
    folder.Write("source/a.txt", "");
    fs::create_directories(folder / "source/sub/deeper");
    folder.Write("source/README", "12345");
    folder.Write("source/sub/deeper/b.bin", std::string(70000, 'b'));
    CopyLog log;
    // Neither "new" nor "new\copy" exists yet, so the copy has to create both levels.
    ASSERT_TRUE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, u"new\\copy"),
                               &log, &CopyLog::Record));
    EXPECT_EQ(ReadWholeFile(folder / "new/copy/README"), "12345");
    EXPECT_EQ(ReadWholeFile(folder / "new/copy/sub/deeper/b.bin").size(), 70000u);
    EXPECT_TRUE(fs::exists(folder / "new/copy/a.txt"));
    // Files may be reported in any order. Exactly three sizes show that the empty file is reported
    // with 0 and that folders are not reported.
    std::sort(log.sizes.begin(), log.sizes.end());
    EXPECT_EQ(log.sizes, (std::vector<uint64_t>{0, 5, 70000}));
    EXPECT_TRUE(log.messages.empty());
}

TEST(CopyFolderTree, StopsAtAnExistingTargetFileOrWhenAsked) {
    ScratchFolder folder;
    folder.Write("source/a", "new");
    folder.Write("target/a", "old");
    CopyLog log;
    EXPECT_FALSE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, u"target"),
                                &log, &CopyLog::Record));
    // An existing target file is not overwritten, and the whole copy counts as failed.
    EXPECT_EQ(ReadWholeFile(folder / "target/a"), "old");
    ASSERT_EQ(log.messages.size(), 1u);
    // The message names both full paths in backslash form. The number is the system's error code;
    // 17 is EEXIST on Linux.
    EXPECT_EQ(log.messages[0], u"Failed to copy file from " + Backslashed(folder, u"source\\a") +
                                   u" to " + Backslashed(folder, u"target\\a") +
                                   u" (GetLastError: 17)");

    // "blocked" is a file, so no folder can be created below it. Only the start of the message is
    // compared, which leaves the error code open.
    folder.Write("blocked", "");
    CopyLog blocked;
    EXPECT_FALSE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, u"blocked\\x"),
                                &blocked, &CopyLog::Record));
    ASSERT_EQ(blocked.messages.size(), 1u);
    EXPECT_TRUE(blocked.messages[0].starts_with(u"Failed to create folder " +
                                                Backslashed(folder, u"blocked\\x")));

    // With a second file in the source, one recorded size proves that the copy ended after the
    // first report.
    folder.Write("source/b", "");
    CopyLog stopping;
    stopping.stopAfter = 1;
    EXPECT_FALSE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, u"third"),
                                &stopping, &CopyLog::Record));
    EXPECT_EQ(stopping.sizes.size(), 1u);

    // The callback and its context may both be null, as in these calls with a missing and an empty
    // source.
    EXPECT_FALSE(CopyFolderTree(Backslashed(folder, u"missing"), Backslashed(folder, u"fourth"),
                                nullptr, nullptr));
    EXPECT_FALSE(CopyFolderTree(u"", Backslashed(folder, u"fourth"), nullptr, nullptr));
}

TEST(CopyFolderTree, CopiesListedNamesAsTheyAreAndLinksAsLinks) {
    ScratchFolder folder;
    folder.Write("victim", "outside");
    folder.Write("outside/file", "linked");
    // Each file contains its own name, so a copy that ends up under another name is noticed by its
    // content.
    for (const char* name : kNamesWithBackslashes) {
        folder.Write(std::string("source/") + name, name);
        folder.Write(std::string("source/sub/") + name, name);
    }
    fs::create_directory(folder / std::string("source/folder\\name"));
    folder.Write("source/folder\\name/inner", "inner");
    fs::create_symlink(folder / "outside/file", folder / "source/to-file");
    fs::create_directory_symlink(folder / "outside", folder / "source/sub/to-folder");
    CopyLog log;

    ASSERT_TRUE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, u"copy"), &log,
                               &CopyLog::Record));

    EXPECT_TRUE(log.messages.empty());
    for (const char* name : kNamesWithBackslashes) {
        EXPECT_EQ(ReadWholeFile(folder / (std::string("copy/") + name)), name);
        EXPECT_EQ(ReadWholeFile(folder / (std::string("copy/sub/") + name)), name);
    }
    EXPECT_EQ(ReadWholeFile(folder / "copy/folder\\name/inner"), "inner");
    EXPECT_EQ(ReadWholeFile(folder / "victim"), "outside");
    // This file would appear if only the part of "a\b" after the backslash were used as the name.
    EXPECT_FALSE(fs::exists(folder / "copy/b"));
    for (const char* link : {"copy/to-file", "copy/sub/to-folder"}) {
        EXPECT_TRUE(fs::is_symlink(folder / link)) << link;
    }
    // The links keep their original target text, so the copies still point into "outside" and not
    // into the new tree.
    EXPECT_EQ(fs::read_symlink(folder / "copy/to-file"), folder / "outside/file");
    EXPECT_EQ(fs::read_symlink(folder / "copy/sub/to-folder"), folder / "outside");
    EXPECT_EQ(ReadWholeFile(folder / "outside/file"), "linked");
    // "outside" must still hold its one file, which shows that nothing was written through the
    // copied folder link.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder / "outside"), fs::directory_iterator()),
              1);
}

TEST(CopyFolderTree, NeverCopiesThroughALinkAlreadyAtTheTarget) {
    ScratchFolder folder;
    folder.Write("source/sub/file", "new");
    fs::create_directories(folder / "outside");
    fs::create_directories(folder / "target");
    // Taking this link for the existing folder "target/sub" would put the new file into "outside".
    // The copy has to treat the name as occupied instead, which gives error 17 as for an existing
    // file.
    fs::create_directory_symlink(folder / "outside", folder / "target/sub");
    CopyLog log;

    EXPECT_FALSE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, u"target"),
                                &log, &CopyLog::Record));

    EXPECT_TRUE(fs::is_empty(folder / "outside"));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0], u"Failed to create folder " + Backslashed(folder, u"target\\sub") +
                                   u" (GetLastError: 17)");
}

TEST(CopyFolderTree, RefusesATargetInsideItsSourceBeforeWritingAnything) {
    const char16_t* targets[] = {u"source",           u"source\\",
                                 u"source\\child",    u"source\\child\\grandchild",
                                 u"source\\sub\\new", u"elsewhere\\..\\source\\x",
                                 u"into-source\\copy"};
    for (const char16_t* target : targets) {
        SCOPED_TRACE(WideToUtf8(target));
        ScratchFolder folder;
        folder.Write("source/a", "1");
        folder.Write("source/sub/b", "2");
        fs::create_directories(folder / "elsewhere");
        fs::create_directory_symlink(folder / "source", folder / "into-source");
        CopyLog log;

        EXPECT_FALSE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, target),
                                    &log, &CopyLog::Record));

        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_TRUE(log.messages[0].starts_with(u"Failed to copy folder "));
        EXPECT_EQ(log.sizes, std::vector<uint64_t>{0});  // the failure's own report
        std::vector<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(folder / "source")) {
            entries.push_back(fs::relative(entry.path(), folder / "source").string());
        }
        std::sort(entries.begin(), entries.end());
        EXPECT_EQ(entries, (std::vector<std::string>{"a", "sub", "sub/b"}));
    }
}

TEST(CopyFolderTree, CopiesBesideItsSourceAndIntoANameThatOnlyBeginsLikeIt) {
    for (const char16_t* target : {u"source-copy", u"sourc", u"other\\source"}) {
        SCOPED_TRACE(WideToUtf8(target));
        ScratchFolder folder;
        folder.Write("source/a", "1");
        CopyLog log;
        EXPECT_TRUE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, target),
                                   &log, &CopyLog::Record));
        EXPECT_TRUE(log.messages.empty());
    }
}

TEST(CopyFolderTree, ASourceThatCannotBeReadFailsWithAMessageAndWritesNothing) {
    for (const char16_t* source : {u"missing", u"file"}) {
        SCOPED_TRACE(WideToUtf8(source));
        ScratchFolder folder;
        folder.Write("file", "not a folder");
        CopyLog log;
        EXPECT_FALSE(CopyFolderTree(Backslashed(folder, source), Backslashed(folder, u"target"),
                                    &log, &CopyLog::Record));
        ASSERT_EQ(log.messages.size(), 1u);
        EXPECT_TRUE(log.messages[0].starts_with(u"Failed to read folder " +
                                                Backslashed(folder, source) + u" (GetLastError: "));
        EXPECT_FALSE(fs::exists(folder / "target"));
    }
}

// Every source folder the copy has not entered yet is swapped for a link to a folder outside
// once the first file has been copied; the copy must stop at the first such link, never copy
// through it.
struct SwappingCopyLog : CopyLog {
    fs::path source;
    fs::path target;
    fs::path outside;
    bool swapped = false;

    static bool Record(void* context, uint64_t size, const char16_t* message) {
        auto* log = static_cast<SwappingCopyLog*>(context);
        if (!log->swapped) {
            log->swapped = true;
            log->SwapFoldersNotEntered();
        }
        return CopyLog::Record(context, size, message);
    }

    void SwapFoldersNotEntered() {
        std::vector<fs::path> folders;
        for (auto at = fs::recursive_directory_iterator(source); at != fs::end(at); ++at) {
            if (at->is_directory() && !at->is_symlink() &&
                !fs::exists(target / fs::relative(at->path(), source))) {
                folders.push_back(at->path());
                at.disable_recursion_pending();  // the folders below go with it
            }
        }
        for (size_t i = 0; i < folders.size(); ++i) {
            fs::rename(folders[i], source.parent_path() / ("away-" + std::to_string(i)));
            fs::create_directory_symlink(outside, folders[i]);
        }
    }
};

TEST(CopyFolderTree, AFolderSwappedForALinkDuringTheCopyIsNotFollowed) {
    ScratchFolder folder;
    for (const char* name : {"d0", "d1", "d2", "d3"}) {
        folder.Write(std::string("source/") + name + "/file", name);
        folder.Write(std::string("source/") + name + "/sub/file", name);
    }
    folder.Write("source/top", "top");
    folder.Write("outside/secret", "secret");
    SwappingCopyLog log;
    log.source = folder / "source";
    log.target = folder / "target";
    log.outside = folder / "outside";

    EXPECT_FALSE(CopyFolderTree(Backslashed(folder, u"source"), Backslashed(folder, u"target"),
                                &log, &SwappingCopyLog::Record));

    ASSERT_TRUE(log.swapped);
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_TRUE(log.messages[0].starts_with(u"Failed to read folder "))
        << WideToUtf8(log.messages[0]);
    for (const auto& entry : fs::recursive_directory_iterator(folder / "target")) {
        EXPECT_NE(entry.path().filename(), "secret") << entry.path();
    }
    EXPECT_EQ(ReadWholeFile(folder / "outside/secret"), "secret");
}

TEST(FolderSize, SumsFilesAndRoundsToClusters) {
    ScratchFolder folder;
    folder.Write("a", std::string(1, 'a'));
    folder.Write("sub/b", std::string(4096, 'b'));
    folder.Write("sub/deeper/c", std::string(4097, 'c'));
    folder.Write("empty", "");
    // The backslash belongs to the folder's name, so the walk has to enter "sub\folder" as a
    // single level to find the 10 bytes.
    folder.Write("sub\\folder/d", std::string(10, 'd'));
    uint64_t onDisk = 100;
    // The return value is the plain sum, 8204 bytes. The size on disk is added to what the
    // variable already holds: files of 1, 4096, 4097 and 10 bytes take 4096, 4096, 8192 and 4096,
    // the empty one nothing, so 100 becomes 20580.
    EXPECT_EQ(GetFolderSize(Wide(folder.Path()), 4096, onDisk), 1u + 4096 + 4097 + 10);
    EXPECT_EQ(onDisk, 100u + 4096 + 4096 + 8192 + 4096);
    onDisk = 7;
    // With a cluster size of 0 the sum is still returned, but the size on disk is left alone.
    EXPECT_EQ(GetFolderSize(Wide(folder.Path()), 0, onDisk), 1u + 4096 + 4097 + 10);
    EXPECT_EQ(onDisk, 7u);
    EXPECT_EQ(GetFolderSize(Wide(folder / "missing"), 4096, onDisk), 0u);

    // Unlike GetFolderSize, this call replaces the old value of onDisk; the 7 from before does not
    // appear in the expected sum.
    EXPECT_EQ(GetFolderSizeOnDisk(Wide(folder.Path()), onDisk), 1u + 4096 + 4097 + 10);
    const uint64_t cluster = GetClusterSize(Wide(folder.Path()));
    // The cluster size depends on the file system, so the expectation is computed from it. A 0
    // would make RoundUpToCluster fall back to its default and hide the failure.
    ASSERT_GT(cluster, 0u);
    EXPECT_EQ(onDisk, RoundUpToCluster(cluster, 1) + RoundUpToCluster(cluster, 4096) +
                          RoundUpToCluster(cluster, 4097) + RoundUpToCluster(cluster, 10));
    EXPECT_EQ(GetClusterSize(Wide(folder / "missing")), 0u);
}

TEST(RoundUpToCluster, RoundsUpToWholeClusters) {
    struct Case {
        uint32_t cluster;
        uint64_t size, rounded;
    };
    // A cluster size of 0 counts as 4096, so 1 byte gives 4096. Exact multiples stay as they are,
    // while 8193 goes up to 12288. The last row reaches 2^64 - 4096, the largest multiple of 4096
    // that fits; beyond it the result is UINT64_MAX instead of wrapping round to a small number.
    // The 7 shows that the cluster need not be a power of two.
    const Case cases[] = {{0, 1, 4096},
                          {4096, 8192, 8192},
                          {4096, 8193, 12288},
                          {4096, 0, 0},
                          {512, 513, 1024},
                          {0, 4096, 4096},
                          {65536, 1, 65536},
                          {4096, uint64_t{1} << 40, uint64_t{1} << 40},
                          // Past the last multiple that a 64-bit size can hold.
                          {4096, UINT64_MAX, UINT64_MAX},
                          {7, UINT64_MAX, UINT64_MAX},
                          {4096, UINT64_MAX - 4096, UINT64_MAX - 4095}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundUpToCluster(c.cluster, c.size), c.rounded) << c.cluster << " " << c.size;
    }
}

TEST(FolderHasSubfolders, CountsOnlySubfoldersWithoutADot) {
    ScratchFolder folder;
    folder.Write("file", "");
    // Neither entry may count: "v1.2" is a folder but has a dot, and "file" has no dot but is not
    // a folder.
    fs::create_directory(folder / "v1.2");
    EXPECT_FALSE(FolderHasSubfolders(Wide(folder.Path())));
    fs::create_directory(folder / "Bases");
    EXPECT_TRUE(FolderHasSubfolders(Wide(folder.Path())));
    EXPECT_FALSE(FolderHasSubfolders(Wide(folder / "missing")));
}

}  // namespace
}  // namespace qnd
