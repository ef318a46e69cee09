/*
 * Turns markup text into an element tree: pugixml parses the whole text, then Build copies its
 * nodes recursively. Ordinary tags become children, while dotted ones become properties whose
 * values sit in a holder element. A parse failure yields no tree, only a message with its
 * position.
 */
#include "platform/markup/MarkupParser.h"

#include <pugixml.hpp>

#include <algorithm>

namespace qnd::markup {
namespace {

// Property elements are written <Owner.Name>; the name alone is kept.
std::string_view PropertyName(std::string_view tag) {
    // "Grid.RowDefinitions" gives "RowDefinitions"; a tag without a dot gives an empty name, which
    // Build takes as the sign of an ordinary child.
    const size_t dot = tag.find('.');
    return dot == tag.npos ? std::string_view() : tag.substr(dot + 1);
}

std::unique_ptr<Element> Build(const pugi::xml_node& node) {
    auto element = std::make_unique<Element>(node.name());
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        element->SetAttribute(attribute.name(), attribute.value());
    }
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            element->AppendText(child.value());
            continue;
        }
        if (child.type() != pugi::node_element) {
            continue;
        }
        const std::string_view property = PropertyName(child.name());
        if (property.empty()) {
            element->AddChild(Build(child));
            continue;
        }
        auto holder = std::make_unique<Element>(child.name());
        // The holder takes elements only; text and attributes written on the property tag itself
        // are not copied.
        for (const pugi::xml_node& value : child.children()) {
            if (value.type() == pugi::node_element) {
                holder->AddChild(Build(value));
            }
        }
        element->AddProperty(std::string(property), std::move(holder));
    }
    return element;
}

std::string Where(std::string_view text, ptrdiff_t offset) {
    // Clamped at both ends, so a negative or too large offset still gives a position within the
    // text.
    const size_t end = std::min(text.size(), static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)));
    const std::string_view before = text.substr(0, end);
    const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
    const size_t lineStart = before.rfind('\n');
    const size_t column = end - (lineStart == before.npos ? 0 : lineStart + 1) + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

ParseResult ParseMarkup(std::string_view text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        return {nullptr, Where(text, parsed.offset) + ": " + parsed.description()};
    }
    const pugi::xml_node root = document.document_element();
    if (root.empty()) {
        return {nullptr, "no root element"};
    }
    return {Build(root), {}};
}

}  // namespace qnd::markup
