/*
 * Holds the element tree and answers lookups in it. Effective tries the element's own attribute,
 * then its styles, then its parent; the styles come from FindResource, which climbs the tree as
 * well. Each element owns its children and property holders, while AddChild and AddProperty set
 * the plain parent pointer that these climbs follow.
 */
#include "platform/markup/MarkupElement.h"

#include <array>

namespace qnd::markup {
namespace {

constexpr std::array<std::string_view, 5> kInherited = {"FontFamily", "FontSize", "FontWeight",
                                                        "FontStyle", "Foreground"};

bool IsInherited(std::string_view name) {
    for (const std::string_view inherited : kInherited) {
        if (inherited == name) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string_view StaticResourceKey(std::string_view value) {
    constexpr std::string_view prefix = "{StaticResource ";
    if (!value.starts_with(prefix) || !value.ends_with('}')) {
        return {};
    }
    // "{StaticResource Title}" has 22 characters: less the 16 of the prefix and the closing brace,
    // 5 remain for "Title". The result points into the caller's text and must not outlive it.
    return value.substr(prefix.size(), value.size() - prefix.size() - 1);
}

const std::string* Element::Attribute(std::string_view name) const {
    const auto found = attributes_.find(name);
    return found == attributes_.end() ? nullptr : &found->second;
}

const std::string* Element::FromStyle(const Element& style, std::string_view name) const {
    // The first setter for the property decides; if it has no Value attribute the result is null,
    // and Effective goes on as if the style did not set it.
    for (const auto& setter : style.Children()) {
        const std::string* property = setter->Attribute("Property");
        if (setter->Type() == "Setter" && property != nullptr && *property == name) {
            return setter->Attribute("Value");
        }
    }
    return nullptr;
}

const std::string* Element::Effective(std::string_view name) const {
    if (const std::string* own = Attribute(name)) {
        return own;
    }
    // The element's own style first, then the implicit style of its type.
    const std::string* styleName = Attribute("Style");
    // Both styles are tried for each property, so one that the named style leaves out can still
    // come from the implicit style. A missing Style attribute or an unknown key gives null and is
    // skipped.
    for (const Element* style :
         {styleName == nullptr ? nullptr : FindResource(StaticResourceKey(*styleName)),
          FindResource(type_)}) {
        if (style == nullptr) {
            continue;
        }
        if (const std::string* styled = FromStyle(*style, name)) {
            return styled;
        }
    }
    if (parent_ != nullptr && IsInherited(name)) {
        // Asks for the parent's effective value, so what the parent gets from its styles is
        // inherited too.
        return parent_->Effective(name);
    }
    return nullptr;
}

double Element::Number(std::string_view name, double fallback) const {
    const std::string* value = Effective(name);
    // Text that is present but not a single number gives the fallback too.
    return value == nullptr ? fallback : ParseNumber(*value, fallback);
}

const Element* Element::Property(std::string_view name) const {
    const auto found = properties_.find(name);
    return found == properties_.end() ? nullptr : found->second.get();
}

const Element* Element::FindResource(std::string_view key) const {
    if (key.empty()) {
        return nullptr;
    }
    // Starts at this element and climbs, so the nearest scope that has the key wins.
    for (const Element* scope = this; scope != nullptr; scope = scope->parent_) {
        const Element* resources = scope->Property("Resources");
        if (resources == nullptr) {
            continue;
        }
        for (const auto& resource : resources->Children()) {
            const std::string* own = resource->Attribute("x:Key");
            const std::string* target = resource->Attribute("TargetType");
            // TargetType counts only for a resource without x:Key, so a keyed style is not picked
            // up implicitly through its target type.
            if ((own != nullptr && *own == key) ||
                (own == nullptr && target != nullptr && *target == key)) {
                return resource.get();
            }
        }
    }
    return nullptr;
}

// Depth first, the element itself before its children; property holders such as resources are not
// searched.
const Element* Element::FindName(std::string_view name) const {
    if (name.empty()) {
        return nullptr;
    }
    for (const char* attribute : {"x:Name", "Name"}) {
        const std::string* own = Attribute(attribute);
        if (own != nullptr && *own == name) {
            return this;
        }
    }
    for (const auto& child : children_) {
        if (const Element* found = child->FindName(name)) {
            return found;
        }
    }
    return nullptr;
}

void Element::SetAttribute(std::string name, std::string value) {
    attributes_[std::move(name)] = std::move(value);
}

Element& Element::AddChild(std::unique_ptr<Element> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    // The vector holds pointers, so this reference stays valid when later children make it grow.
    return *children_.back();
}

Element& Element::AddProperty(std::string name, std::unique_ptr<Element> holder) {
    // Lets elements inside the holder climb through it to this element and its resources.
    holder->parent_ = this;
    Element& kept = *holder;
    // A second holder of the same name replaces and destroys the first, so references to that one
    // end here.
    properties_[std::move(name)] = std::move(holder);
    return kept;
}

}  // namespace qnd::markup
