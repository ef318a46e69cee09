#include "framework/util/PathText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "framework/util/CharSet.h"
#include "framework/util/QuantityFormat.h"
#include "framework/util/SplitAnyOf.h"
#include "framework/util/TextFile.h"
#include "framework/util/UrlParts.h"
#include "platform/TextConversion.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

TEST(QuantityFormat, ByteSizes) {
    struct Case {
        int64_t bytes;
        std::string text;
    };
    // Units change at powers of 1024 and the choice is made before rounding, so 1048575 stays in
    // KB as "1024.00 KB". 3 << 39 is 1.5 times 2 to the 40th, hence "1.50 TB". PB is the largest
    // unit, so 1 << 60 gives 1024 of them. A negative count is printed as its low 32 bits without
    // sign.
    const Case cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1048575, "1024.00 KB"},
        {1048576, "1.00 MB"},
        {int64_t{1} << 30, "1.00 GB"},
        {int64_t{3} << 39, "1.50 TB"},
        {int64_t{1} << 50, "1.00 PB"},
        {int64_t{1} << 60, "1024.00 PB"},
        {-1, "4294967295 bytes"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatByteSizeA(c.bytes), c.text);
        EXPECT_EQ(FormatByteSizeW(c.bytes), Utf8ToWide(c.text));
    }
}

TEST(QuantityFormat, BitRatesAndDurations) {
    EXPECT_EQ(FormatBitRate(999), u"999 bps");
    // Rates step by 1000, unlike the byte sizes above.
    EXPECT_EQ(FormatBitRate(1000), u"1.0 Kbps");
    EXPECT_EQ(FormatBitRate(2500000), u"2.5 Mbps");
    EXPECT_EQ(FormatBitRate(1000000000), u"1.0 Gbps");
    struct Case {
        double microseconds;
        std::u16string text;
    };
    // The input is in microseconds: 0.0004 is 400 picoseconds and 0.25 is 250 nanoseconds. A value
    // moves to the larger unit well before it is full, since 0.5 is already shown as "0.5 us".
    // Zero has no fitting unit and is shown in seconds.
    const Case cases[] = {
        {0.0, u"0.0 s"},      {0.0004, u"400.0 ps"}, {0.25, u"250.0 ns"},   {0.5, u"0.5 us"},
        {499.9, u"499.9 us"}, {1500.0, u"1.5 ms"},   {2500000.0, u"2.5 s"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatDuration(c.microseconds), c.text);
    }
}

TEST(SplitAnyOf, DropsEmptyPieces) {
    using Pieces = std::vector<std::u16string>;
    EXPECT_EQ(SplitAnyOfW(u";a;;b;", u";"), (Pieces{u"a", u"b"}));
    EXPECT_EQ(SplitAnyOfW(u"a/b\\c", u"/\\"), (Pieces{u"a", u"b", u"c"}));
    EXPECT_EQ(SplitAnyOfW(u";;", u";"), Pieces{});
    // The second argument is a set of separators and not a sequence: comma and space each split on
    // their own, and the empty piece between them is dropped.
    EXPECT_EQ(SplitAnyOfA("x, y,,z", ", "), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(SplitAnyOfToSet(u"b,a,b", u","), (std::set<std::u16string>{u"a", u"b"}));
}

TEST(PathText, Joins) {
    struct Case {
        std::u16string folder, name, joined;
    };
    // The result has single backslashes whichever slashes come in. An empty folder adds no
    // separator, so a relative name stays relative.
    const Case cases[] = {
        {u"C:/dir", u"/sub//file.txt", u"C:\\dir\\sub\\file.txt"},
        {u"", u"name.txt", u"name.txt"},
        {u"\\opt\\qnd", u"Bases", u"\\opt\\qnd\\Bases"},
        {u"\\opt\\qnd\\", u"\\Bases\\Temp", u"\\opt\\qnd\\Bases\\Temp"},
        {u"", u"/opt/qnd", u"\\opt\\qnd"},
        {u"/", u"x", u"\\x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined);
    }
}

TEST(PathText, NormalizesSeparators) {
    std::u16string unc = u"//srv//share/x";
    // The return value tells whether the path is a UNC path. Just there the two leading separators
    // survive; other runs shrink to one.
    EXPECT_TRUE(NormalizeBackslashes(unc));
    EXPECT_EQ(unc, u"\\\\srv\\share\\x");
    std::u16string local = u"C:\\\\a//b";
    EXPECT_FALSE(NormalizeBackslashes(local));
    EXPECT_EQ(local, u"C:\\a\\b");
    std::u16string slashes = u"\\\\a\\/b";
    // Here the leading pair shrinks to one slash as well, so a UNC path would lose its marker.
    NormalizeToSlashes(slashes);
    EXPECT_EQ(slashes, u"/a/b");
}

TEST(PathText, TakesPathsApart) {
    // The trailing separator is ignored first; otherwise the parent would be the same folder
    // without its slash.
    EXPECT_EQ(ParentPath(u"a\\b\\c\\"), u"a\\b");
    EXPECT_EQ(ParentPath(u"abc"), u"");
    EXPECT_EQ(ParentPath(u"a/b"), u"a");
    EXPECT_EQ(StripLeadingAnyOf(u"//a/b", u"/\\"), u"a/b");
    EXPECT_EQ(StripLeadingAnyOf(u"///", u"/"), u"");
    EXPECT_EQ(StripTrailingPathSeparators(u"a/b\\/"), u"a/b");
    EXPECT_EQ(StripTrailingPathSeparators(u"//"), u"");
    EXPECT_EQ(FirstPathSegment(u"\\a\\b"), u"a");
    EXPECT_EQ(FirstPathSegment(u"abc"), u"abc");
    EXPECT_EQ(DropFirstPathSegment(u"/a/b/c"), u"b/c");
    EXPECT_EQ(DropFirstPathSegment(u"abc"), u"");
    struct Count {
        std::u16string path;
        int segments;
    };
    // Each run of separators counts once and a leading one adds nothing. A trailing one opens an
    // empty last segment, so "a/b/" has 3, and the empty path has 1.
    for (const auto& c : {Count{u"a/b/c", 3}, Count{u"a//b", 2}, Count{u"a/b/", 3}, Count{u"", 1},
                          Count{u"/a", 1}}) {
        EXPECT_EQ(CountPathSegments(c.path), c.segments);
    }
    // Whole segments are compared, so "a" and "b" are removed here and "d/e" remains. Further
    // down, "/a/b" and "a\b" count as equal, which leaves nothing.
    EXPECT_EQ(StripCommonPathPrefix(u"a/b/c", u"a/b/d/e"), u"d/e");
    EXPECT_EQ(StripCommonPathPrefix(u"x/y", u"a/b"), u"a/b");
    EXPECT_EQ(StripCommonPathPrefix(u"/a/b", u"a\\b"), u"");
    EXPECT_EQ(StripPathCharacters(u"C:\\a/b"), u"Cab");
}

TEST(PathText, DrivesExtensionsAndRoots) {
    struct Case {
        std::u16string path;
        bool unc;
        std::u16string drive, extension, root;
    };
    // A drive needs a letter, so "1:" is none. The extension comes from the last segment alone:
    // the dot in "x.y\z" does not count. A UNC root needs both server and share; a path with
    // neither that nor a drive gets "\".
    const Case cases[] = {
        {u"C:\\a\\b.txt", false, u"C:", u".txt", u"C:\\"},
        {u"d:file", false, u"d:", u"", u"d:\\"},
        {u"\\\\srv\\share\\x.y\\z", true, u"", u"", u"\\\\srv\\share\\"},
        {u"//srv/share", true, u"", u"", u"\\\\srv\\share\\"},
        {u"\\\\srv", true, u"", u"", u"\\"},
        {u"\\\\", false, u"", u"", u"\\"},
        {u"/opt/qnd/Bases/daily.avc", false, u"", u".avc", u"\\"},
        {u"archive.tar.gz", false, u"", u".gz", u"\\"},
        {u"1:\\x", false, u"", u"", u"\\"},
        {u"", false, u"", u"", u"\\"},
    };
    for (const auto& c : cases) {
        const std::string name = WideToUtf8(c.path);
        EXPECT_EQ(IsUncPath(c.path), c.unc) << name;
        EXPECT_EQ(GetPathDrive(c.path), c.drive) << name;
        EXPECT_EQ(GetFileExtension(c.path), c.extension) << name;
        EXPECT_EQ(GetPathRoot(c.path), c.root) << name;
    }
    EXPECT_TRUE(IsSameVolume(u"C:\\a", u"c:\\b\\c"));
    // Letter case is ignored, and for UNC paths the server and the share must both agree.
    EXPECT_TRUE(IsSameVolume(u"\\\\SRV\\Share\\a", u"\\\\srv\\share\\b"));
    EXPECT_FALSE(IsSameVolume(u"C:\\a", u"D:\\a"));
    EXPECT_FALSE(IsSameVolume(u"\\\\srv\\one\\a", u"\\\\srv\\two\\a"));
}

TEST(CharSet, RemovesAndTrims) {
    std::string text = "a-b_c-";
    RemoveCharsA(text, "-_");
    EXPECT_EQ(text, "abc");
    text = "value\r\n\r\n";
    TrimRightAnyOfA(text, "\r\n");
    EXPECT_EQ(text, "value");
    text = "\r\n";
    TrimRightAnyOfA(text, "\r\n");
    EXPECT_EQ(text, "");
}

TEST(UrlParts, QueriesAndPaths) {
    EXPECT_EQ(StripQueryAndTrailingSlashes(u"/a/b/?x=1"), u"/a/b");
    EXPECT_EQ(StripQueryAndTrailingSlashes(u"/a/b\\"), u"/a/b");
    EXPECT_EQ(GetUrlQuery(u"/a/b/?x=1"), u"x=1");
    EXPECT_EQ(GetUrlQuery(u"/a/b"), u"");
    std::map<std::u16string, std::u16string> values{{u"kept", u"old"}};
    // Pairs end at & or a comma and split at the first =, so c becomes "d=e". Names are decoded
    // like values, with + as a space. The first value of a name wins, also over one already in the
    // map, and "flag" is dropped because it has no =.
    ParseQueryString(u"a=1&b=x%20y,a=2&flag&kept=new&c=d=e&n+1=%41", values);
    const std::map<std::u16string, std::u16string> expected{
        {u"a", u"1"}, {u"b", u"x y"}, {u"kept", u"old"}, {u"c", u"d=e"}, {u"n 1", u"A"}};
    EXPECT_EQ(values, expected);
}

class TextFileTest : public ::testing::Test {
  protected:
    std::u16string WideFolder() const {
        std::u16string wide = Utf8ToWide(folder_);
        std::replace(wide.begin(), wide.end(), u'/', u'\\');
        return wide;
    }
    ScratchFolder scratch_;
    const std::string folder_ = scratch_.Path().string();
};

TEST_F(TextFileTest, ReadsTheWholeFileAsBytes) {
    std::string content(20000, 'x');
    // A zero at the start and 0xFF at the end show that reading neither stops at a zero byte nor
    // converts the text.
    content[0] = '\0';
    content[19999] = '\xFF';
    std::ofstream(folder_ + "/page.html", std::ios::binary) << content;
    EXPECT_TRUE(ReadFileToString(WideFolder(), u"page.html") == content);
    EXPECT_TRUE(ReadFileToString(WideFolder() + u"\\page.html") == content);
    EXPECT_TRUE(ReadFileToString(Utf8ToWide(folder_), u"/page.html") == content);
}

TEST_F(TextFileTest, MissingFileOrFolderGivesEmptyText) {
    EXPECT_EQ(ReadFileToString(WideFolder(), u"missing.html"), "");
    // A folder can be opened but not read as a file; the caller gets empty text, the same as for a
    // missing or an empty file.
    EXPECT_EQ(ReadFileToString(WideFolder()), "");
}

}  // namespace
}  // namespace qnd
