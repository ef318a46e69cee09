/*
 * Looks up string resources by id in wide and narrow form, and builds paths to files in the
 * executable's folder. Lookups return the text's length, with 0 for a missing id, and the path
 * builder fails when the destination can't hold the result and its terminator.
 */
#include "framework/util/StringResource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "framework/util/HostFolder.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

TEST(StringResource, LoadsTheModuleTable) {
    struct Case {
        uint32_t id;
        std::u16string text;
    };
    const Case cases[] = {
        {1, u"Quendal AV for Halvorn"},
        {2, u"Tab\there\nnew line \\ backslash"},
        {3, u"Gr\u00FC\u00DFe"},
        {4, u"caf\u00E9 \u20AC"},
        {5, u""},
    };
    for (const auto& c : cases) {
        // The old content shows whether the target was really replaced, which matters for id 5,
        // where the length is 0.
        std::u16string text = u"old";
        EXPECT_EQ(LoadStringResourceW(text, c.id), static_cast<int>(c.text.size()));
        EXPECT_EQ(text, c.text);
    }
}

TEST(StringResource, NarrowFormIsTheAnsiCodePage) {
    std::string text;
    EXPECT_EQ(LoadStringResourceA(text, 4), 6);
    // One byte per character: in Windows-1252 \xE9 is the accented e and \x80 the euro sign.
    EXPECT_EQ(text, "caf\xE9 \x80");
}

TEST(StringResource, MissingIdGivesEmptyText) {
    std::u16string text = u"old";
    EXPECT_EQ(LoadStringResourceW(text, 999), 0);
    EXPECT_EQ(text, u"");
}

TEST(StringResource, TextBeyondTheLargestBufferLeavesTheTarget) {
    static const std::u16string fits(65277, u'x');
    static const std::u16string tooLong(65278, u'y');
    static const StringResourceEntry entries[] = {
        {70001, fits.c_str(), fits.size()},
        {70002, tooLong.c_str(), tooLong.size()},
    };
    RegisterStringResources(entries);
    std::u16string text = u"old";
    EXPECT_EQ(LoadStringResourceW(text, 70001), 65277);
    text = u"old";
    // One unit more than the longest text that fits gives 0 and keeps the target, whereas a
    // missing id clears it. The narrow form still loads all 65278.
    EXPECT_EQ(LoadStringResourceW(text, 70002), 0);
    EXPECT_EQ(text, u"old");
    std::string narrow;
    EXPECT_EQ(LoadStringResourceA(narrow, 70002), 65278);
}

TEST(HostFolder, JoinsTheExecutableFolderAndTheName) {
    char16_t path[260];
    ASSERT_TRUE(MakeHostFolderPath(u"qnd.ini", path, 260));
    const std::u16string text(path);
    EXPECT_TRUE(text.ends_with(u"\\qnd.ini"));
    EXPECT_EQ(text.find(u'/'), text.npos);
    EXPECT_EQ(text.front(), u'\\');
}

TEST(HostFolder, TooSmallADestinationStaysEmpty) {
    char16_t path[260];
    ASSERT_TRUE(MakeHostFolderPath(u"x", path, 260));
    // The length excludes the terminator, so a capacity of exactly this size is one unit short.
    const size_t length = std::u16string(path).size();
    EXPECT_FALSE(MakeHostFolderPath(u"x", path, length));
    EXPECT_EQ(path[0], u'\0');
    EXPECT_TRUE(MakeHostFolderPath(u"x", path, length + 1));
    EXPECT_FALSE(MakeHostFolderPath(std::u16string(300, u'n'), path, 260));
    EXPECT_EQ(path[0], u'\0');
}

}  // namespace
}  // namespace qnd
