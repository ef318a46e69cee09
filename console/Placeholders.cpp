/*
 * Fills templates by copying them from left to right and putting in values from a Placeholders
 * map. ExpandPlaceholders finds a "${", lets ScanPlaceholder decide where the name ends or where
 * plain copying resumes, and then looks the name up. Text values pass through EscapeForTemplate on
 * insertion and markup values do not, so the choice between Text and Markup when the map is filled
 * decides what is escaped.
 */
#include "console/Placeholders.h"

#include "platform/WideChar.h"
#include "platform/XmlEscape.h"

namespace qnd {
namespace {

std::u16string HtmlEscape(std::u16string_view text) {
    std::u16string escaped;
    // Reading the input and writing to another string keeps the '&' of an inserted entity from
    // being escaped again.
    for (const char16_t c : text) {
        switch (c) {
            case u'&':
                escaped += u"&amp;";
                break;
            case u'<':
                escaped += u"&lt;";
                break;
            case u'>':
                escaped += u"&gt;";
                break;
            case u'"':
                escaped += u"&quot;";
                break;
            case u'\'':
                escaped += u"&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

struct Placeholder {
    bool valid;
    // Valid: the closing '}'. Invalid: where copying resumes.
    size_t end;
};

// Walks from the '{' until the character after the current one closes the name; every
// character passed on the way must be neither white space nor '$'.
Placeholder ScanPlaceholder(std::u16string_view text, size_t brace) {
    for (size_t current = brace; current + 1 < text.size(); ++current) {
        // Tested before the current character, so the last one of the name is not checked, and
        // "${}" gives a valid, empty name.
        if (text[current + 1] == u'}') {
            return {true, current + 1};
        }
        if (IsWhiteSpace(text[current]) || text[current] == u'$') {
            // Resuming at the offending character lets a '$' start a new placeholder: in "${a${b}"
            // the scan stops at index 3, "${a" is copied and "${b}" is expanded.
            return {false, current};
        }
    }
    return {false, text.size()};
}

}  // namespace

Placeholders& Placeholders::Text(std::u16string name, std::u16string_view text) {
    // Replaces an earlier value of the same name, whether that was text or markup.
    values_[std::move(name)] = Value{std::u16string(text), false};
    return *this;
}

Placeholders& Placeholders::Markup(std::u16string name, std::u16string markup) {
    values_[std::move(name)] = Value{std::move(markup), true};
    return *this;
}

const Placeholders::Value* Placeholders::Find(std::u16string_view name) const {
    const auto found = values_.find(name);
    return found == values_.end() ? nullptr : &found->second;
}

std::u16string EscapeForTemplate(std::u16string_view text, TemplateLanguage language) {
    if (language == TemplateLanguage::Html) {
        return HtmlEscape(text);
    }
    std::u16string escaped(text);
    XmlEscapeW(escaped);
    return escaped;
}

std::u16string ExpandPlaceholders(const Placeholders& values, std::u16string_view templateText,
                                  TemplateLanguage language) {
    std::u16string output;
    size_t position = 0;
    while (position < templateText.size()) {
        const size_t start = templateText.find(u"${", position);
        if (start == templateText.npos) {
            output.append(templateText.substr(position));
            break;
        }
        const Placeholder placeholder = ScanPlaceholder(templateText, start + 1);
        if (!placeholder.valid) {
            output.append(templateText.substr(position, placeholder.end - position));
            position = placeholder.end;
            continue;
        }
        output.append(templateText.substr(position, start - position));
        // Leaves out the "${" and the brace: for "${ab}" at 0 the closing brace is at 4 and the
        // length is 4 - 0 - 2 = 2.
        const std::u16string_view name =
            templateText.substr(start + 2, placeholder.end - start - 2);
        if (const Placeholders::Value* value = values.Find(name)) {
            output += value->isMarkup ? value->text : EscapeForTemplate(value->text, language);
        }
        position = placeholder.end + 1;
    }
    return output;
}

}  // namespace qnd
