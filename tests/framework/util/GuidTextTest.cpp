#include "framework/util/GuidText.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/TextConversion.h"

namespace qnd {
namespace {

// The text splits the final eight bytes after the second one, giving "98c1-fde6902556c6".
constexpr Guid kComponentGuid = {
    0x3883a44f, 0x8b0c, 0x494e, {0x98, 0xc1, 0xfd, 0xe6, 0x90, 0x25, 0x56, 0xc6}};

// The closing brace may be missing after an opening one, as in the last text.
TEST(GuidText, ParsesWithAndWithoutBraces) {
    for (const char16_t* text :
         {u"{3883a44f-8b0c-494e-98c1-fde6902556c6}", u"3883a44f-8b0c-494e-98c1-fde6902556c6",
          u"3883A44F-8B0C-494E-98C1-FDE6902556C6", u"{3883a44f-8b0c-494e-98c1-fde6902556c6"}) {
        Guid guid{};
        EXPECT_TRUE(ParseGuid(guid, text)) << WideToUtf8(text);
        EXPECT_EQ(guid, kComponentGuid);
    }
}

TEST(GuidText, RejectedTextGivesTheNullGuid) {
    // In turn: a letter that is no hexadecimal digit, a digit too few, a closing brace without an
    // opening one, a wrong separator, and two texts without digits.
    for (const char16_t* text :
         {u"3883a44g-8b0c-494e-98c1-fde6902556c6", u"3883a44f-8b0c-494e-98c1-fde6902556c",
          u"3883a44f-8b0c-494e-98c1-fde6902556c6}", u"3883a44f+8b0c-494e-98c1-fde6902556c6", u"{}",
          u""}) {
        Guid guid = kComponentGuid;
        EXPECT_FALSE(ParseGuid(guid, text)) << WideToUtf8(text);
        EXPECT_EQ(guid, Guid{});
    }
}

TEST(GuidText, FormatsUpperCaseDigits) {
    std::u16string text;
    FormatGuid(kComponentGuid, text, false);
    EXPECT_EQ(text, u"3883A44F-8B0C-494E-98C1-FDE6902556C6");
    FormatGuid(kComponentGuid, text, true);
    EXPECT_EQ(text, u"{3883A44F-8B0C-494E-98C1-FDE6902556C6}");

    // Room for 38 characters with braces and the closing NUL.
    char16_t buffer[39];
    FormatGuidToBuffer(kComponentGuid, buffer, true);
    EXPECT_EQ(std::u16string(buffer), text);
    // The buffer still holds the longer text, so the NUL has to be written right after the 36
    // characters.
    FormatGuidToBuffer(Guid{}, buffer, false);
    EXPECT_EQ(std::u16string(buffer), u"00000000-0000-0000-0000-000000000000");
}

TEST(GuidText, CreatesDistinctVersion4Texts) {
    std::set<std::u16string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::u16string text = CreateGuidText();
        ASSERT_EQ(text.size(), 36u);
        // Position 14 begins the third group and holds the version. Position 19 begins the fourth,
        // where the variant allows only 8, 9, a or b.
        EXPECT_EQ(text[14], u'4');
        EXPECT_NE(std::u16string(u"89ab").find(text[19]), std::u16string::npos);
        EXPECT_EQ(text.find_first_of(u"ABCDEF"), std::u16string::npos);
        Guid guid;
        EXPECT_TRUE(ParseGuid(guid, text));
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 50u);
    const std::u16string braced = CreateGuidTextBraced();
    EXPECT_EQ(braced.size(), 38u);
    EXPECT_EQ(braced.front(), u'{');
    EXPECT_EQ(braced.back(), u'}');
}

TEST(GuidText, RecognisesGuidTexts) {
    EXPECT_TRUE(IsGuidText(u"3883a44f-8b0c-494e-98c1-fde6902556c6"));
    EXPECT_TRUE(IsGuidText(u"3883A44F-8B0C-494E-98C1-FDE6902556C6"));
    // Braces are refused here although ParseGuid accepts them.
    EXPECT_FALSE(IsGuidText(u"{3883a44f-8b0c-494e-98c1-fde6902556c6}"));
    EXPECT_FALSE(IsGuidText(u"3883a44f-8b0c-494e-98c1"));
    EXPECT_FALSE(IsGuidText(u"not a guid"));
}

TEST(GuidText, NoComServerIsFound) {
    std::u16string path = u"left over";
    EXPECT_FALSE(FindComServerPath(kComponentGuid, path));
    EXPECT_TRUE(path.empty());
}

}  // namespace
}  // namespace qnd
