// Templates with placeholders: each "${name}" is replaced by the value of that name, or by
// nothing when the name has none.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qnd {

// What the template is written in, which decides how a text value is escaped.
enum class TemplateLanguage { Xml, Html };

class Placeholders {
  public:
    struct Value {
        std::u16string text;
        // A fragment the console composed from its own templates, inserted as it is.
        bool isMarkup = false;
    };

    // A plain text, escaped for the template's language when it is inserted.
    Placeholders& Text(std::u16string name, std::u16string_view text);
    Placeholders& Markup(std::u16string name, std::u16string markup);

    // Null when the name has no value; names compare exactly.
    const Value* Find(std::u16string_view name) const;

  private:
    std::map<std::u16string, Value, std::less<>> values_;
};

// Replaces every placeholder in one pass: inserted values are never expanded again. A "${"
// whose name reaches white space, a '$' or the end of the template is copied as it is.
std::u16string ExpandPlaceholders(const Placeholders& values, std::u16string_view templateText,
                                  TemplateLanguage language);

// The text escaped for an attribute value or the content of the language.
std::u16string EscapeForTemplate(std::u16string_view text, TemplateLanguage language);

}  // namespace qnd
