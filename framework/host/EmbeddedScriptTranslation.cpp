/*
 * Rewrites a text with embedded expressions as one script expression in a single pass over its
 * characters. A flag switches between literal steps, which escape what they copy, and expression
 * steps, which copy script code unescaped; the brace pairs flip the flag and emit the quotes and
 * plus signs between the parts. For example a{{x}}b becomes "a" + x + "b", and {{x}} alone becomes
 * "" + x + "".
 */
#include "framework/host/EmbeddedScriptTranslation.h"

#include "framework/host/ScriptStringEscape.h"

namespace qnd {
namespace {

constexpr std::u16string_view kOpen = u"{{";
constexpr std::u16string_view kClose = u"}}";

class Translation {
  public:
    // Keeps only a view, so the text must outlive the object.
    explicit Translation(std::u16string_view text) : text_(text) {}

    std::u16string Run() {
        out_ = u"\"";
        while (at_ < text_.size()) {
            if (inExpression_) {
                ExpressionStep();
            } else {
                LiteralStep();
            }
        }
        out_ += u'"';
        // Moves the output out, so an object serves for one run.
        return std::move(out_);
    }

  private:
    // True when the text at the current place starts with the two braces; consumes them.
    bool TakePair(std::u16string_view pair) {
        // Near the end substr yields fewer than two characters, which cannot equal a pair, so no
        // separate length check is needed.
        if (text_.substr(at_, 2) != pair) {
            return false;
        }
        at_ += 2;
        return true;
    }

    // A lone brace: copied when something follows it, dropped at the very end.
    void TakeLoneBrace() {
        if (at_ + 1 < text_.size()) {
            out_ += text_[at_];
        }
        ++at_;
    }

    void LiteralStep() {
        // The pair is tried before the lone brace; in the other order an opening pair would be
        // copied as two literal braces.
        if (TakePair(kOpen)) {
            out_ += u"\" + ";
            inExpression_ = true;
        } else if (text_[at_] == u'{') {
            TakeLoneBrace();
        } else {
            AppendScriptStringChar(out_, text_[at_++]);
        }
    }

    void ExpressionStep() {
        const char16_t character = text_[at_];
        // Quotes toggle the string state and are still copied. In {{"}}"}} the first closing pair
        // lies inside the string and is kept, giving "" + "}}" + "".
        if (character == u'"') {
            inString_ = !inString_;
        } else if (!inString_ && TakePair(kClose)) {
            out_ += u" + \"";
            inExpression_ = false;
            return;
        } else if (!inString_ && character == u'}') {
            TakeLoneBrace();
            return;
        }
        out_ += character;
        ++at_;
    }

    std::u16string_view text_;
    std::u16string out_;
    size_t at_ = 0;
    bool inExpression_ = false;
    bool inString_ = false;  // not reset when an expression ends
};

}  // namespace

bool TranslateEmbeddedScript(std::u16string_view text, std::u16string& expression) {
    if (text.find(kOpen) == std::u16string_view::npos) {
        expression.assign(text);
        return false;
    }
    expression = Translation(text).Run();
    return true;
}

}  // namespace qnd
