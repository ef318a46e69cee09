/*
 * Lays out an element tree in two passes that share the desired and bounds fields of the elements.
 * Measure goes down with the space on offer and comes back up with desired sizes, margins
 * included; Arrange then goes down with slots and writes bounds, margins excluded. Both handle
 * margin and explicit size themselves and leave the children to a content function picked by
 * element type, which calls back into Measure or Arrange. Arrange reads the desired sizes, so
 * Measure has to run first on the same tree.
 */
#include "platform/markup/MarkupLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qnd::markup {
namespace {

constexpr double kDefaultFontSize = 12;

bool Is(const Element& element, std::string_view type) {
    return element.Type() == type;
}

// The types whose text AppendInlineText joins to the text block around them; a child of another
// type adds nothing to the text.
bool IsInline(const Element& element) {
    return Is(element, "Run") || Is(element, "Hyperlink") || Is(element, "Bold") ||
           Is(element, "Span");
}

Thickness MarginOf(const Element& element) {
    const std::string* margin = element.Attribute("Margin");
    return margin == nullptr ? Thickness{} : ParseThickness(*margin);
}

Thickness ThicknessOf(const Element& element, std::string_view name) {
    const std::string* value = element.Attribute(name);
    return value == nullptr ? Thickness{} : ParseThickness(*value);
}

// NaN marks a size that is not set. Callers have to test for it with std::isnan, because NaN
// compares unequal even to itself.
double Explicit(const Element& element, std::string_view name) {
    return element.Number(name, NAN);
}

bool IsHorizontalStack(const Element& element) {
    const std::string* orientation = element.Attribute("Orientation");
    return orientation != nullptr && *orientation == "Horizontal";
}

// Space never goes below zero, so 10 less a margin of 16 gives 0. Unbounded space stays unbounded,
// since infinity less a finite amount is still infinity.
double Reduce(double available, double by) {
    return std::max(0.0, available - by);
}

// One row or column of a grid.
struct Track {
    enum Kind { Pixel, Auto, Star } kind = Star;
    // Pixels for a Pixel track, the weight for a Star track; an Auto track does not use it.
    double value = 1;
    // Stays zero until SizeTracks fills it in.
    double size = 0;
};

// Returns at least one track, because Cell computes count - 1 and would wrap around at zero. A
// grid without definitions is a single star track, so all its children share one cell.
std::vector<Track> TracksOf(const Element& grid, std::string_view definitions,
                            std::string_view sizeName) {
    std::vector<Track> tracks;
    if (const Element* holder = grid.Property(definitions)) {
        for (const auto& definition : holder->Children()) {
            const std::string* size = definition->Attribute(sizeName);
            Track track;
            if (size == nullptr || *size == "*") {
                track = {Track::Star, 1};
            } else if (*size == "Auto") {
                track = {Track::Auto, 0};
            } else if (size->ends_with('*')) {
                // "2*" gives weight 2; when the part before the star is not a number, the weight
                // is 1.
                track = {Track::Star, ParseNumber(size->substr(0, size->size() - 1), 1)};
            } else {
                track = {Track::Pixel, ParseNumber(*size, 0)};
            }
            tracks.push_back(track);
        }
    }
    if (tracks.empty()) {
        tracks.push_back({Track::Star, 1});
    }
    return tracks;
}

// Clamped while still a double: converting one beyond size_t's range is undefined.
size_t ClampedCount(double value, size_t low, size_t high) {
    // The comparison is negated so that NaN ends up at low as well; a plain value <= low would let
    // it through to the cast.
    if (!(value > static_cast<double>(low))) {
        return low;
    }
    if (value >= static_cast<double>(high)) {
        return high;
    }
    return static_cast<size_t>(value);
}

// An index beyond the grid falls into the last track: 5 with three rows gives 2. A missing or
// negative one gives 0.
size_t Cell(const Element& child, std::string_view name, size_t count) {
    return ClampedCount(child.Number(name, 0), 0, count - 1);
}

// The span is cut at the edge of the grid: with three columns, a child in column 1 that asks for 5
// gets 2. The first track has to come from Cell, which keeps count - first at 1 or more.
size_t Span(const Element& child, std::string_view name, size_t first, size_t count) {
    return ClampedCount(child.Number(name, 1), 1, count - first);
}

// Measuring and arranging each build their own cells, so no track size carries over from one pass
// to the other.
struct GridCells {
    std::vector<Track> columns;
    std::vector<Track> rows;
};

GridCells CellsOf(const Element& grid) {
    return {TracksOf(grid, "ColumnDefinitions", "Width"),
            TracksOf(grid, "RowDefinitions", "Height")};
}

// Sizes the tracks for the space given: pixels as written, autos to their largest single-track
// child, stars share what is left (as autos when the space is unbounded).
void SizeTracks(std::vector<Track>& tracks, double available,
                const std::vector<std::pair<size_t, double>>& childSizes) {
    double fixed = 0;
    double weights = 0;
    for (size_t i = 0; i < tracks.size(); ++i) {
        Track& track = tracks[i];
        track.size = track.kind == Track::Pixel ? track.value : 0;
        // A share of infinite space would be infinite, so a star track is sized by its children in
        // that case.
        if (track.kind == Track::Auto || (track.kind == Track::Star && std::isinf(available))) {
            for (const auto& [index, size] : childSizes) {
                if (index == i) {
                    track.size = std::max(track.size, size);
                }
            }
        }
        // In unbounded space no weight is added up, which skips the sharing below and keeps the
        // sizes the children gave.
        if (track.kind == Track::Star && !std::isinf(available)) {
            weights += track.value;
        } else {
            fixed += track.size;
        }
    }
    // With 300 available, a pixel track of 100 and stars of weight 1 and 3, the stars share 200 as
    // 50 and 150. The test also keeps a weight sum of zero from becoming a divisor.
    if (weights > 0) {
        const double left = Reduce(available, fixed);
        for (Track& track : tracks) {
            if (track.kind == Track::Star) {
                track.size = left * track.value / weights;
            }
        }
    }
}

double Sum(const std::vector<Track>& tracks, size_t first, size_t count) {
    double sum = 0;
    for (size_t i = first; i < first + count; ++i) {
        sum += tracks[i].size;
    }
    return sum;
}

// Pairs each child's track index with its desired size, so the children must have been measured
// before. A child that spans several columns has no say in column widths, and likewise for rows,
// because its size cannot be put down to one track.
void SizeGrid(const Element& grid, GridCells& cells, Size available) {
    std::vector<std::pair<size_t, double>> widths;
    std::vector<std::pair<size_t, double>> heights;
    for (const auto& child : grid.Children()) {
        const size_t column = Cell(*child, "Grid.Column", cells.columns.size());
        const size_t row = Cell(*child, "Grid.Row", cells.rows.size());
        if (Span(*child, "Grid.ColumnSpan", column, cells.columns.size()) == 1) {
            widths.emplace_back(column, child->desired.width);
        }
        if (Span(*child, "Grid.RowSpan", row, cells.rows.size()) == 1) {
            heights.emplace_back(row, child->desired.height);
        }
    }
    SizeTracks(cells.columns, available.width, widths);
    SizeTracks(cells.rows, available.height, heights);
}

Size MeasureGrid(Element& grid, Size available) {
    GridCells cells = CellsOf(grid);
    for (const auto& child : grid.Children()) {
        const Track& column = cells.columns[Cell(*child, "Grid.Column", cells.columns.size())];
        const Track& row = cells.rows[Cell(*child, "Grid.Row", cells.rows.size())];
        // The child is offered its first track only, whatever it spans. A pixel track offers its
        // own size; otherwise the width is that of the whole grid and the height has no limit.
        Measure(*child, {column.kind == Track::Pixel ? column.value : available.width,
                         row.kind == Track::Pixel ? row.value : kUnbounded});
    }
    // Sizing without a limit yields what the content asks for: a star column holding a child 40
    // wide counts as 40 here, even when 300 is available. The stars get their real share in
    // ArrangeGrid.
    SizeGrid(grid, cells, {kUnbounded, kUnbounded});
    return {Sum(cells.columns, 0, cells.columns.size()), Sum(cells.rows, 0, cells.rows.size())};
}

void ArrangeGrid(Element& grid, Rect inner) {
    GridCells cells = CellsOf(grid);
    SizeGrid(grid, cells, {inner.width, inner.height});
    for (const auto& child : grid.Children()) {
        const size_t column = Cell(*child, "Grid.Column", cells.columns.size());
        const size_t row = Cell(*child, "Grid.Row", cells.rows.size());
        const size_t columns = Span(*child, "Grid.ColumnSpan", column, cells.columns.size());
        const size_t rows = Span(*child, "Grid.RowSpan", row, cells.rows.size());
        // The tracks before the child give its position and the spanned ones its size: with
        // columns of 50, 100 and 80, a child in column 1 spanning 2 starts at 50 and is 180 wide.
        Arrange(*child, {inner.x + Sum(cells.columns, 0, column), inner.y + Sum(cells.rows, 0, row),
                         Sum(cells.columns, column, columns), Sum(cells.rows, row, rows)});
    }
}

// Children have no limit in the stacking direction, so a stack may ask for more than it was
// offered. Lengths add up that way, while the largest child decides the other one.
Size MeasureStack(Element& stack, Size available) {
    const bool horizontal = IsHorizontalStack(stack);
    Size total;
    for (const auto& child : stack.Children()) {
        Measure(*child, horizontal ? Size{kUnbounded, available.height}
                                   : Size{available.width, kUnbounded});
        if (horizontal) {
            total.width += child->desired.width;
            total.height = std::max(total.height, child->desired.height);
        } else {
            total.width = std::max(total.width, child->desired.width);
            total.height += child->desired.height;
        }
    }
    return total;
}

// Each child keeps its desired length along the stack, even past the end of the inner rectangle.
// Across the stack it gets the full extent, so its alignment only shows there.
void ArrangeStack(Element& stack, Rect inner) {
    const bool horizontal = IsHorizontalStack(stack);
    double offset = 0;
    for (const auto& child : stack.Children()) {
        if (horizontal) {
            Arrange(*child, {inner.x + offset, inner.y, child->desired.width, inner.height});
            offset += child->desired.width;
        } else {
            Arrange(*child, {inner.x, inner.y + offset, inner.width, child->desired.height});
            offset += child->desired.height;
        }
    }
}

// Border thickness and padding together.
Thickness Chrome(const Element& border) {
    const Thickness line = ThicknessOf(border, "BorderThickness");
    const Thickness padding = ThicknessOf(border, "Padding");
    return {line.left + padding.left, line.top + padding.top, line.right + padding.right,
            line.bottom + padding.bottom};
}

// Any other element lays its children over one another.
Size MeasureOverlay(Element& element, Size available) {
    Size total;
    for (const auto& child : element.Children()) {
        Measure(*child, available);
        total.width = std::max(total.width, child->desired.width);
        total.height = std::max(total.height, child->desired.height);
    }
    return total;
}

Size MeasureContent(Element& element, Size available) {
    if (Is(element, "TextBlock")) {
        return MeasureText(DisplayedText(element), FontSize(element), IsBold(element));
    }
    if (Is(element, "Grid")) {
        return MeasureGrid(element, available);
    }
    if (Is(element, "StackPanel")) {
        return MeasureStack(element, available);
    }
    if (Is(element, "ScrollViewer")) {
        // The unlimited height lets the content report its full height, which ArrangeContent needs
        // to lay it out beyond the viewer's lower edge.
        return MeasureOverlay(element, {available.width, kUnbounded});
    }
    if (Is(element, "Border")) {
        // Border line and padding come off the space before the children are measured and go back
        // on afterwards, so the desired size covers both.
        const Thickness chrome = Chrome(element);
        const Size inner = MeasureOverlay(element, {Reduce(available.width, chrome.Horizontal()),
                                                    Reduce(available.height, chrome.Vertical())});
        return {inner.width + chrome.Horizontal(), inner.height + chrome.Vertical()};
    }
    return MeasureOverlay(element, available);
}

void ArrangeContent(Element& element, Rect inner) {
    if (Is(element, "TextBlock")) {
        // Inlines get no bounds here; their text is part of the block's, and ClickHandlerOf
        // reaches a hyperlink starting from the block.
        return;
    }
    if (Is(element, "Grid")) {
        ArrangeGrid(element, inner);
        return;
    }
    if (Is(element, "StackPanel")) {
        ArrangeStack(element, inner);
        return;
    }
    if (Is(element, "Border")) {
        const Thickness chrome = Chrome(element);
        // There is no return here: a border goes on to the last loop, which lays its children over
        // one another in the reduced rectangle.
        inner = {inner.x + chrome.left, inner.y + chrome.top,
                 Reduce(inner.width, chrome.Horizontal()), Reduce(inner.height, chrome.Vertical())};
    }
    if (Is(element, "ScrollViewer")) {
        for (const auto& child : element.Children()) {
            // Content taller than the viewer keeps its height and reaches below it; shorter
            // content gets the viewer's height as its slot.
            Arrange(*child,
                    {inner.x, inner.y, inner.width, std::max(inner.height, child->desired.height)});
        }
        return;
    }
    for (const auto& child : element.Children()) {
        Arrange(*child, inner);
    }
}

// Where a size goes in the space along one axis.
double Place(const std::string* alignment, bool start, double space, double size) {
    // The flag start selects the horizontal names (Left, Right) instead of the vertical ones (Top,
    // Bottom). An element with an explicit size and no alignment stays at the near edge, as does
    // one with an unknown alignment.
    if (alignment == nullptr || *alignment == "Stretch" || *alignment == (start ? "Left" : "Top")) {
        return 0;
    }
    if (*alignment == "Center") {
        // A size of 40 in a space of 100 starts at 30. One larger than the space gets a negative
        // offset and sticks out equally on both sides.
        return (space - size) / 2;
    }
    return *alignment == (start ? "Right" : "Bottom") ? space - size : 0;
}

// Without an alignment the element fills the space; with one it takes its desired size, cut to the
// space.
double Stretched(const std::string* alignment, double space, double desired) {
    return alignment == nullptr || *alignment == "Stretch" ? space : std::min(space, desired);
}

size_t CharacterCount(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        // Bytes of the form 10xxxxxx continue a UTF-8 sequence and are skipped, so a two-byte
        // letter such as é counts once.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void AppendInlineText(const Element& element, std::string& text) {
    if (const std::string* own = element.Attribute("Text")) {
        text += *own;
    }
    text += element.InnerText();
    for (const auto& child : element.Children()) {
        if (IsInline(*child)) {
            AppendInlineText(*child, text);
        }
    }
}

}  // namespace

std::string DisplayedText(const Element& textBlock) {
    std::string text;
    AppendInlineText(textBlock, text);
    return text;
}

double FontSize(const Element& element) {
    return element.Number("FontSize", kDefaultFontSize);
}

bool IsBold(const Element& element) {
    const std::string* weight = element.Effective("FontWeight");
    return weight != nullptr && *weight == "Bold";
}

// Ten characters at size 12 are 60 wide, or 66 in bold, and 15 high. Text is never wrapped, and an
// empty one still takes the height of a line.
Size MeasureText(const std::string& utf8, double fontSize, bool bold) {
    const double characterWidth = fontSize * (bold ? 0.55 : 0.5);
    return {static_cast<double>(CharacterCount(utf8)) * characterWidth, fontSize * 1.25};
}

void Measure(Element& element, Size available) {
    const Thickness margin = MarginOf(element);
    const double width = Explicit(element, "Width");
    const double height = Explicit(element, "Height");
    // An explicit size is passed on whole, since the margin lies outside it; only a size taken
    // from the available space loses the margin.
    const Size inner{std::isnan(width) ? Reduce(available.width, margin.Horizontal()) : width,
                     std::isnan(height) ? Reduce(available.height, margin.Vertical()) : height};
    const Size content = MeasureContent(element, inner);
    // The margin is part of the desired size, so parents can add up their children without knowing
    // about margins: Width 100 with a margin of 5 asks for 110.
    element.desired = {(std::isnan(width) ? content.width : width) + margin.Horizontal(),
                       (std::isnan(height) ? content.height : height) + margin.Vertical()};
}

void Arrange(Element& element, Rect slot) {
    const Thickness margin = MarginOf(element);
    const Rect space{slot.x + margin.left, slot.y + margin.top,
                     Reduce(slot.width, margin.Horizontal()),
                     Reduce(slot.height, margin.Vertical())};
    const double width = Explicit(element, "Width");
    const double height = Explicit(element, "Height");
    const std::string* horizontal = element.Attribute("HorizontalAlignment");
    const std::string* vertical = element.Attribute("VerticalAlignment");
    // Takes off the margin that Measure added, so that the desired size compares with a space that
    // has already lost it.
    const double desiredWidth = Reduce(element.desired.width, margin.Horizontal());
    const double desiredHeight = Reduce(element.desired.height, margin.Vertical());
    Rect placed;
    // The size comes before the position because Place needs it. In a slot of 200 with margin 10,
    // a centred element of Width 100 has 180 to itself and starts at 10 + 40 = 50. An explicit
    // size is kept even when it exceeds the space.
    placed.width = std::isnan(width) ? Stretched(horizontal, space.width, desiredWidth) : width;
    placed.height = std::isnan(height) ? Stretched(vertical, space.height, desiredHeight) : height;
    placed.x = space.x + Place(horizontal, true, space.width, placed.width);
    placed.y = space.y + Place(vertical, false, space.height, placed.height);
    element.bounds = placed;
    ArrangeContent(element, placed);
}

}  // namespace qnd::markup
