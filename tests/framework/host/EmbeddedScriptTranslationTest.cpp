#include "framework/host/EmbeddedScriptTranslation.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/host/ScriptStringEscape.h"

namespace qnd {
namespace {

struct TranslationCase {
    std::u16string text;
    bool translated;
    std::u16string expression;
};

TEST(EmbeddedScriptTranslation, TableOfCases) {
    const TranslationCase cases[] = {
        // Plain texts stay as they are, even with "}}" or escapable characters.
        {u"", false, u""},
        {u"plain \"text\" }} \\ {", false, u"plain \"text\" }} \\ {"},
        // Literals are quoted and joined with the expressions.
        {u"ab{{x}}cd", true, u"\"ab\" + x + \"cd\""},
        {u"{{Data.GetList(\"L\").Contains(Site)}}", true,
         u"\"\" + Data.GetList(\"L\").Contains(Site) + \"\""},
        {u"{{a}}-{{b}}", true, u"\"\" + a + \"-\" + b + \"\""},
        // Escapes apply to literals only; expressions are copied unchanged.
        {u"q\"b\\n\n{{x}}", true, u"\"q\\\"b\\\\n\\n\" + x + \"\""},
        {u"\a\b\t\v\f\r'?{{0}}", true, u"\"\\a\\b\\t\\v\\f\\r\\'\\?\" + 0 + \"\""},
        {u"{{\"a\\b\"\n}}", true, u"\"\" + \"a\\b\"\n + \"\""},
        // Lone braces are copied, and dropped at the very end.
        {u"a{b{{x}y}}", true, u"\"a{b\" + x}y + \"\""},
        {u"{{x}}{", true, u"\"\" + x + \"\""},
        {u"{{x}", true, u"\"\" + x\""},
        // "}}" inside a quoted script string does not end the expression.
        {u"{{f(\"}}\")}}z", true, u"\"\" + f(\"}}\") + \"z\""},
        {u"{{\"}\"}}", true, u"\"\" + \"}\" + \"\""},
        // Unterminated input: the final quote closes what is open.
        {u"a{{x", true, u"\"a\" + x\""},
        {u"{{\"}}", true, u"\"\" + \"}}\""},
        {u"{{", true, u"\"\" + \""},
    };
    for (const TranslationCase& test : cases) {
        std::u16string expression = u"stale";
        EXPECT_EQ(TranslateEmbeddedScript(test.text, expression), test.translated);
        EXPECT_EQ(expression, test.expression);
    }
}

TEST(EmbeddedScriptTranslation, InStringStateCarriesOverToTheNextExpression) {
    // The unbalanced quote of the first expression keeps the second one's "}}" inside a string.
    std::u16string expression;
    EXPECT_TRUE(TranslateEmbeddedScript(u"{{\"a}}\"}}b{{c}}d", expression));
    EXPECT_EQ(expression, u"\"\" + \"a}}\" + \"b\" + c + \"d\"");
    EXPECT_TRUE(TranslateEmbeddedScript(u"{{\"}}x{{y}}", expression));
    EXPECT_EQ(expression, u"\"\" + \"}}x{{y}}\"");
}

// A name filled into a template: after escaping it stays inside its script string whatever it
// holds, so the translated expression keeps its shape.
TEST(ScriptStringEscape, NamesInAnExpressionCannotChangeIt) {
    struct EscapeCase {
        std::u16string name;
        std::u16string escaped;
    };
    const EscapeCase cases[] = {
        {u"NoScanSites", u"NoScanSites"},   {u"a}}+1+{{b", u"a}}+1+{{b"}, {u"back\\", u"back\\\\"},
        {u"line\nend\r", u"line\\nend\\r"}, {u"it's?", u"it\\'s\\?"},
    };
    for (const EscapeCase& test : cases) {
        std::u16string escaped = u"stale";
        ASSERT_TRUE(EscapeScriptStringInExpression(test.name, escaped));
        EXPECT_EQ(escaped, test.escaped);
        std::u16string expression;
        EXPECT_TRUE(TranslateEmbeddedScript(
            u"{{Data.GetList(\"" + escaped + u"\").Contains(Site)}}", expression));
        EXPECT_EQ(expression, u"\"\" + Data.GetList(\"" + escaped + u"\").Contains(Site) + \"\"");
    }
}

TEST(ScriptStringEscape, DoubleQuotesAreRefused) {
    std::u16string escaped = u"stale";
    EXPECT_FALSE(EscapeScriptStringInExpression(u"a\").Contains(x)}}{{\"", escaped));
    EXPECT_EQ(escaped, u"");
    EXPECT_FALSE(EscapeScriptStringInExpression(u"\"", escaped));
}

}  // namespace
}  // namespace qnd
