// Measure and arrange: every element gets the size it asks for and then its place, in the way
// of XAML layout (margins, explicit sizes, alignment, stacks, grids and borders), with fixed
// text metrics so that the same markup always lays out the same.
#pragma once

#include <string>

#include "platform/markup/MarkupElement.h"

namespace qnd::markup {

// Sets desired on the element and everything below it.
void Measure(Element& element, Size available);
// Sets bounds on the element and everything below it; measure first.
void Arrange(Element& element, Rect slot);

// The text a text block shows: its Text, then what is written inside it and in its inlines.
std::string DisplayedText(const Element& textBlock);
// Fixed metrics: every character is half the font size wide (a bold one a tenth more), and a
// line is a quarter more than the font size high.
double FontSize(const Element& element);
bool IsBold(const Element& element);
Size MeasureText(const std::string& utf8, double fontSize, bool bold);

}  // namespace qnd::markup
