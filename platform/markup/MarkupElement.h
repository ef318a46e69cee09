// One element of parsed markup with the attributes and children it was written with, and the
// size and place that layout gave it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/markup/MarkupGeometry.h"

namespace qnd::markup {

class Element {
  public:
    explicit Element(std::string type) : type_(std::move(type)) {}
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const std::string& Type() const { return type_; }
    Element* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }
    // The text written directly inside the element.
    const std::string& InnerText() const { return innerText_; }

    // The attribute as written, or null.
    const std::string* Attribute(std::string_view name) const;
    // The attribute as written, else from the element's style (its Style resource or the
    // implicit style of its type in reach), else from the nearest ancestor that sets it when the
    // property is inherited (fonts, foreground); null when none gives it.
    const std::string* Effective(std::string_view name) const;
    double Number(std::string_view name, double fallback) const;

    // Written as <Type.Name> inside the element: brushes, grid definitions, resources.
    const Element* Property(std::string_view name) const;
    // The resource of that key in this element's or an ancestor's resources, or null.
    const Element* FindResource(std::string_view key) const;
    // This element or the first descendant whose x:Name or Name is the name, or null.
    const Element* FindName(std::string_view name) const;

    void SetAttribute(std::string name, std::string value);
    void AppendText(std::string_view text) { innerText_ += text; }
    Element& AddChild(std::unique_ptr<Element> child);
    Element& AddProperty(std::string name, std::unique_ptr<Element> holder);

    // Layout results: the size asked for, margin included, and the place given, margin excluded.
    Size desired;
    Rect bounds;
    // Whether its Loaded event was raised.
    bool loaded = false;

  private:
    const std::string* FromStyle(const Element& style, std::string_view name) const;

    std::string type_;
    Element* parent_ = nullptr;
    std::map<std::string, std::string, std::less<>> attributes_;
    std::vector<std::unique_ptr<Element>> children_;
    std::map<std::string, std::unique_ptr<Element>, std::less<>> properties_;
    std::string innerText_;
};

// "{StaticResource key}" gives the key; anything else an empty view.
std::string_view StaticResourceKey(std::string_view value);

}  // namespace qnd::markup
