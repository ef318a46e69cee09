// Points, sizes, rectangles and thicknesses of markup layout, in pixels.
#pragma once

#include <limits>
#include <string_view>

namespace qnd::markup {

inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();

struct Point {
    double x = 0;
    double y = 0;
};

struct Size {
    double width = 0;
    double height = 0;
};

struct Rect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool Contains(Point point) const {
        return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
    }
};

// Also the four corner radii of a border: top-left, top-right, bottom-right, bottom-left.
struct Thickness {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double Horizontal() const { return left + right; }
    double Vertical() const { return top + bottom; }
};

// Numbers are held to +-10 million ("inf" gives the bound); "nan" is not one.
// "5", "5,7" (horizontal, vertical) or "5,7,5,0"; a text of another form gives zero.
Thickness ParseThickness(std::string_view text);
// "0,1" and the like; (0, 0) when malformed.
Point ParsePoint(std::string_view text);
// The decimal number, or the fallback when the text is not one.
double ParseNumber(std::string_view text, double fallback);

}  // namespace qnd::markup
