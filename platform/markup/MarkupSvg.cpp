#include "platform/markup/MarkupSvg.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

#include "platform/XmlEscape.h"
#include "platform/markup/MarkupLayout.h"

namespace qnd::markup {
namespace {

struct NamedColour {
    std::string_view name;
    std::string_view hex;
};

// Names match exactly, case included. Transparent becomes the SVG paint "none", which still counts
// as a colour that was given.
constexpr std::array<NamedColour, 10> kNamedColours = {{{"Black", "#000000"},
                                                        {"White", "#ffffff"},
                                                        {"Gray", "#808080"},
                                                        {"Grey", "#808080"},
                                                        {"LightGray", "#d3d3d3"},
                                                        {"DarkGray", "#a9a9a9"},
                                                        {"Red", "#ff0000"},
                                                        {"Green", "#008000"},
                                                        {"Blue", "#0000ff"},
                                                        {"Transparent", "none"}}};

// Writes at most two decimals and no trailing zeros: 12.5 gives "12.5" and 3 gives "3".
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string out = text;
    // The decimal point stops the erasing, so 100 goes from "100.00" to "100." and then to "100"
    // with its own zeros intact.
    out.erase(out.find_last_not_of('0') + 1);
    if (out.back() == '.') {
        out.pop_back();
    }
    // A tiny negative value such as -0.001 rounds to "-0.00" and would be left as "-0".
    return out == "-0" ? "0" : out;
}

std::string Escaped(std::string_view text) {
    std::string out(text);
    XmlEscapeA(out);
    return out;
}

// The cast matters because isxdigit is undefined for a negative char. An empty text passes, so
// callers have to check the length themselves.
bool IsHexDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// "#rgb", "#rrggbb", "#aarrggbb" or a known name as an SVG colour; nothing for anything else.
std::optional<std::string> Colour(std::string_view text) {
    if (text.starts_with('#') && IsHexDigits(text.substr(1))) {
        switch (text.size()) {
            case 4:
            case 7:
                return std::string(text);
            case 9:
                // Drops the two alpha digits after the "#": "#80ff0000" becomes "#ff0000", drawn
                // opaque.
                return std::string("#").append(text.substr(3));
            default:
                return std::nullopt;
        }
    }
    for (const NamedColour& named : kNamedColours) {
        if (named.name == text) {
            return std::string(named.hex);
        }
    }
    return std::nullopt;
}

class Painter {
  public:
    std::string Picture(const Element* root, const SvgWindow& window, Point offset) {
        std::string body;
        // Without a root the window is still drawn, with its background and bars but no content.
        if (root != nullptr) {
            Draw(*root, body);
        }
        const Rect& client = window.client;
        std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                          Number(window.size.width) + "\" height=\"" + Number(window.size.height) +
                          "\">\n";
        svg += "<defs>\n" + defs_ + "<clipPath id=\"client\"><rect x=\"" + Number(client.x) +
               "\" y=\"" + Number(client.y) + "\" width=\"" + Number(client.width) +
               "\" height=\"" + Number(client.height) + "\"/></clipPath>\n</defs>\n";
        svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
        // The content's point at the offset lands on the client corner: with the client at (8, 30)
        // and an offset of (0, 100) the shift is (8, -70), which puts content y 100 at 30. The
        // clip sits on the outer group so that it does not move along.
        svg += "<g clip-path=\"url(#client)\"><g transform=\"translate(" +
               Number(client.x - offset.x) + "," + Number(client.y - offset.y) + ")\">\n";
        svg += body + "</g></g>\n";
        for (const SvgScrollBar& bar : window.bars) {
            svg += ScrollBar(bar);
        }
        return svg + "</svg>\n";
    }

  private:
    // The SVG paint of a brush attribute or property element; nothing when there is none.
    std::optional<std::string> Paint(const Element& element, std::string_view name) {
        // A property element goes before an attribute, and only its first child is used. An
        // attribute is either a colour by itself or a reference to a brush among the resources; an
        // unknown key ends as no paint.
        const Element* brush = nullptr;
        if (const Element* holder = element.Property(name);
            holder != nullptr && !holder->Children().empty()) {
            brush = holder->Children().front().get();
        } else if (const std::string* value = element.Effective(name)) {
            const std::string_view key = StaticResourceKey(*value);
            if (key.empty()) {
                return Colour(*value);
            }
            brush = element.FindResource(key);
        }
        if (brush == nullptr) {
            return std::nullopt;
        }
        if (brush->Type() == "SolidColorBrush") {
            const std::string* colour = brush->Attribute("Color");
            return colour == nullptr ? std::nullopt : Colour(*colour);
        }
        if (brush->Type() == "LinearGradientBrush") {
            return Gradient(*brush);
        }
        return std::nullopt;
    }

    // Adds a definition on each call and returns the reference to it. A brush used by two elements
    // is therefore defined twice, under different ids.
    std::string Gradient(const Element& brush) {
        const std::string id = "gradient" + std::to_string(++gradients_);
        const std::string* start = brush.Attribute("StartPoint");
        const std::string* end = brush.Attribute("EndPoint");
        const Point from = start == nullptr ? Point{0, 0} : ParsePoint(*start);
        // Without points the gradient runs from the top left to the bottom right corner. SVG reads
        // these coordinates as fractions of the painted shape's box by default, so no pixel sizes
        // are needed.
        const Point to = end == nullptr ? Point{1, 1} : ParsePoint(*end);
        defs_ += "<linearGradient id=\"" + id + "\" x1=\"" + Number(from.x) + "\" y1=\"" +
                 Number(from.y) + "\" x2=\"" + Number(to.x) + "\" y2=\"" + Number(to.y) + "\">";
        for (const auto& stop : brush.Children()) {
            const std::string* colour = stop->Attribute("Color");
            const std::optional<std::string> paint =
                colour == nullptr ? std::nullopt : Colour(*colour);
            // A stop whose colour cannot be read is left out, and the others still form the
            // gradient.
            if (stop->Type() == "GradientStop" && paint) {
                defs_ += "<stop offset=\"" + Number(stop->Number("Offset", 0)) +
                         "\" stop-color=\"" + *paint + "\"/>";
            }
        }
        defs_ += "</linearGradient>\n";
        return "url(#" + id + ")";
    }

    // No corner is rounder than half the box's width and height, so no arc leaves the box.
    static Thickness WithinHalfOf(const Rect& r, const Thickness& c) {
        const double most = std::min(r.width, r.height) / 2;
        const auto held = [most](double radius) { return std::clamp(radius, 0.0, most); };
        return {held(c.left), held(c.top), held(c.right), held(c.bottom)};
    }

    // A rectangle with its own radius at each corner.
    static std::string Outline(const Rect& r, const Thickness& c) {
        const double right = r.x + r.width;
        const double bottom = r.y + r.height;
        const auto arc = [](double radius, double x, double y) {
            const std::string to = Number(x) + "," + Number(y);
            // A corner without a radius becomes a line to the point already reached, which draws
            // nothing. In the arc the final 1 is the sweep flag, which bends it clockwise and so
            // outwards.
            return radius <= 0 ? std::string("L").append(to)
                               : std::string("A").append(Number(radius)) + "," + Number(radius) +
                                     " 0 0 1 " + to;
        };
        return std::string("M").append(Number(r.x + c.left)) + "," + Number(r.y) + " L" +
               Number(right - c.top) + "," + Number(r.y) + " " + arc(c.top, right, r.y + c.top) +
               " L" + Number(right) + "," + Number(bottom - c.right) + " " +
               arc(c.right, right - c.right, bottom) + " L" + Number(r.x + c.bottom) + "," +
               Number(bottom) + " " + arc(c.bottom, r.x, bottom - c.bottom) + " L" + Number(r.x) +
               "," + Number(r.y + c.left) + " " + arc(c.left, r.x + c.left, r.y) + " Z";
    }

    void DrawBox(const Element& element, std::string& out) {
        const std::optional<std::string> fill = Paint(element, "Background");
        const std::optional<std::string> stroke = Paint(element, "BorderBrush");
        const std::string* thicknessText = element.Attribute("BorderThickness");
        const Thickness line =
            thicknessText == nullptr ? Thickness{} : ParseThickness(*thicknessText);
        const double width = std::max({line.left, line.top, line.right, line.bottom});
        if (!fill && !(stroke && width > 0)) {
            return;
        }
        const std::string* cornerText = element.Attribute("CornerRadius");
        const Thickness corners = cornerText == nullptr ? Thickness{} : ParseThickness(*cornerText);
        const Rect& b = element.bounds;
        const Rect inset{b.x + width / 2, b.y + width / 2, std::max(0.0, b.width - width),
                         std::max(0.0, b.height - width)};
        out += "<path d=\"" + Outline(inset, WithinHalfOf(inset, corners)) + "\" fill=\"" +
               fill.value_or("none") + "\"";
        if (stroke && width > 0) {
            out += " stroke=\"" + *stroke + "\" stroke-width=\"" + Number(width) + "\"";
        }
        out += "/>\n";
    }

    void DrawText(const Element& element, std::string& out) {
        const std::string text = DisplayedText(element);
        if (text.empty()) {
            return;
        }
        const double size = FontSize(element);
        const std::string* family = element.Effective("FontFamily");
        const std::string* alignment = element.Attribute("TextAlignment");
        const bool centred = alignment != nullptr && *alignment == "Center";
        const Rect& b = element.bounds;
        // SVG places text by its baseline, hence the font size added to the top edge. Centred text
        // is given the middle of the box, which works together with the text-anchor below; any
        // other alignment starts at the left edge.
        out += "<text x=\"" + Number(centred ? b.x + b.width / 2 : b.x) + "\" y=\"" +
               Number(b.y + size) + "\" font-family=\"" +
               Escaped(family == nullptr ? "Arial" : *family) + "\" font-size=\"" + Number(size) +
               "\"";
        if (IsBold(element)) {
            out += " font-weight=\"bold\"";
        }
        if (centred) {
            out += " text-anchor=\"middle\"";
        }
        out += " fill=\"" + Paint(element, "Foreground").value_or("#000000") + "\">" +
               Escaped(text) + "</text>\n";
    }

    void Draw(const Element& element, std::string& out) {
        DrawBox(element, out);
        // The text already contains that of the inlines, so going on to the children would draw it
        // twice.
        if (element.Type() == "TextBlock") {
            DrawText(element, out);
            return;
        }
        for (const auto& child : element.Children()) {
            Draw(*child, out);
        }
    }

    // The fill is inserted as it stands, without escaping, so it has to be a literal colour like
    // those ScrollBar passes.
    static std::string Box(const Rect& r, std::string_view fill) {
        return "<rect x=\"" + Number(r.x) + "\" y=\"" + Number(r.y) + "\" width=\"" +
               Number(r.width) + "\" height=\"" + Number(r.height) + "\" fill=\"" +
               std::string(fill) + "\"/>";
    }

    static std::string ScrollBar(const SvgScrollBar& bar) {
        std::string out = std::string("<g class=\"") + (bar.vertical ? "vertical" : "horizontal") +
                          "-scroll-bar\">" + Box(bar.track, "#e8e8e8");
        if (bar.thumb.width > 0 && bar.thumb.height > 0) {
            out += Box(bar.thumb, "#a0a0a0");
        }
        return out + "</g>\n";
    }

    std::string defs_;
    // Counted up before use, so the first id is gradient1 and no two in a picture are the same.
    int gradients_ = 0;
};

}  // namespace

std::string RenderSvg(const Element* root, const SvgWindow& window, Point offset) {
    return Painter().Picture(root, window, offset);
}

std::string RenderSvg(const Element* root, Size size, Point offset) {
    // The client area starts at the origin and has the full size, so the clip matches the
    // picture's edges.
    return RenderSvg(root, SvgWindow{size, {0, 0, size.width, size.height}, {}}, offset);
}

}  // namespace qnd::markup
