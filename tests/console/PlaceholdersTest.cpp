/*
 * Checks how placeholders in a template are replaced and how text is loaded from resources. The
 * placeholder tests fill a Placeholders object and compare the expanded text, for well-formed and
 * malformed templates and for both escaping styles. The resource tests read byte arrays that are
 * registered before any test runs, then the console's own resources.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "console/Placeholders.h"
#include "console/ResourceText.h"
#include "framework/util/FileResource.h"
#include "platform/TextConversion.h"

namespace qnd::test {
namespace {

// The name becomes the end of the test's name, so it must be unique in the list and made of
// letters and digits.
struct ExpandCase {
    const char* name;
    const char16_t* templateText;
    const char16_t* expected;
};

// GoogleTest finds this function through the namespace of ExpandCase, so the two must stay
// together. A failing case then shows its template as readable text.
void PrintTo(const ExpandCase& c, std::ostream* out) {
    *out << WideToUtf8(c.templateText);
}

class ExpandTest : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ExpandTest, FillsPlaceholdersAndCopiesInvalidOnesThrough) {
    Placeholders values;
    // The empty name and the name with a trailing space are deliberate, as cases below look them
    // up exactly. Y holds text that looks like a placeholder, to show that inserted values are not
    // expanded again.
    values.Text(u"X", u"1").Text(u"", u"empty").Text(u"A ", u"spaced").Text(u"Y", u"${X}");
    EXPECT_EQ(ExpandPlaceholders(values, GetParam().templateText, TemplateLanguage::Xml),
              GetParam().expected);
}

// An unknown name gives nothing, while a malformed placeholder is copied as it stands. In "$${X}"
// the first dollar has no brace after it and is kept, then ${X} gives 1, so the result is "$1".
INSTANTIATE_TEST_SUITE_P(Templates, ExpandTest,
                         ::testing::Values(ExpandCase{"Known", u"a${X}b", u"a1b"},
                                           ExpandCase{"Unknown", u"a${Z}b", u"ab"},
                                           ExpandCase{"SpaceInside", u"${A B}", u"${A B}"},
                                           ExpandCase{"Unclosed", u"x${A", u"x${A"},
                                           ExpandCase{"EmptyName", u"${}", u"empty"},
                                           ExpandCase{"DollarBefore", u"$${X}", u"$1"},
                                           ExpandCase{"DollarInside", u"${A$B}", u"${A$B}"},
                                           ExpandCase{"TrailingSpace", u"${A }", u"spaced"},
                                           ExpandCase{"ValueNotExpandedAgain", u"${Y}", u"${X}"},
                                           ExpandCase{"TwiceThenLoneDollar", u"${X}${X}$", u"11$"},
                                           ExpandCase{"EmptyTemplate", u"", u""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Placeholders, TextValuesAreEscapedForTheTemplateLanguageAndMarkupIsNot) {
    Placeholders values;
    values.Text(u"T", u"<a href='x'>&\"").Markup(u"M", u"<TextBlock/>");
    // The two languages differ in the apostrophe: &apos; for XML and &#39; for HTML.
    EXPECT_EQ(ExpandPlaceholders(values, u"${T}|${M}", TemplateLanguage::Xml),
              u"&lt;a href=&apos;x&apos;&gt;&amp;&quot;|<TextBlock/>");
    EXPECT_EQ(ExpandPlaceholders(values, u"${T}|${M}", TemplateLanguage::Html),
              u"&lt;a href=&#39;x&#39;&gt;&amp;&quot;|<TextBlock/>");
}

constexpr uint32_t kUtf16Resource = 61001;
constexpr uint32_t kUtf8Resource = 61002;
constexpr uint32_t kEmptyResource = 61003;
const unsigned char kUtf16Bytes[] = {0xFF, 0xFE, 'h', 0, 0xE9, 0, '!', 0};
// There is no byte order mark, so this is UTF-8, where C3 A9 is one letter. The x after the zero
// must not reach the text.
const unsigned char kUtf8Bytes[] = {'c', 'a', 'f', 0xC3, 0xA9, 0, 'x'};
// An array cannot have zero elements, so one byte stands here and the registration below passes a
// length of 0.
const unsigned char kNoBytes[] = {0};
[[maybe_unused]] const bool kRegistered =
    RegisterFileResource(u"TEST", kUtf16Resource, kUtf16Bytes) &&
    RegisterFileResource(u"TEST", kUtf8Resource, kUtf8Bytes) &&
    RegisterFileResource(u"TEST", kEmptyResource, {kNoBytes, 0});

TEST(ResourceText, ByteOrderMarkMeansUtf16ElseUtf8UpToTheFirstZero) {
    std::u16string text;
    // The type is given in lower case although it was registered in capitals, so the lookup must
    // ignore case.
    EXPECT_TRUE(LoadResourceText(text, u"test", kUtf16Resource));
    EXPECT_EQ(text, u"h\u00e9!");
    EXPECT_TRUE(LoadResourceText(text, u"TEST", kUtf8Resource));
    EXPECT_EQ(text, u"caf\u00e9");
}

TEST(ResourceText, MissingOrEmptyResourceLeavesTheTextAsItWas) {
    std::u16string text = u"kept";
    // Three ways to fail: an unknown number, a resource of length 0, and a known number under
    // another type.
    EXPECT_FALSE(LoadResourceText(text, u"TEST", 61099));
    EXPECT_FALSE(LoadResourceText(text, u"TEST", kEmptyResource));
    EXPECT_FALSE(LoadResourceText(text, u"OTHER", kUtf8Resource));
    EXPECT_EQ(text, u"kept");
}

TEST(ResourceText, ConsoleResourcesAreCompiledIn) {
    std::u16string text;
    EXPECT_TRUE(LoadHtmlResourceText(text, 9001));
    EXPECT_NE(text.find(u"<html>"), text.npos);
    for (uint32_t id = 9002; id <= 9008; ++id) {
        EXPECT_TRUE(LoadResourceText(text, kMarkupResourceType, id)) << id;
    }
}

}  // namespace
}  // namespace qnd::test
