#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/markup/MarkupContext.h"
#include "platform/markup/MarkupHitTest.h"
#include "platform/markup/MarkupLayout.h"
#include "platform/markup/MarkupParser.h"
#include "platform/markup/MarkupSvg.h"
#include "platform/ui/WindowMessages.h"

namespace qnd::markup::test {
namespace {

// Measure has to come before Arrange, which places the elements by the sizes they asked for. Gives
// null when the text does not parse, so each test checks the root before it goes on.
std::unique_ptr<Element> Laid(const std::string& text, Size size = {400, 300}) {
    ParseResult parsed = ParseMarkup(text);
    EXPECT_EQ(parsed.error, "");
    if (parsed.root == nullptr) {
        return nullptr;
    }
    Measure(*parsed.root, size);
    Arrange(*parsed.root, {0, 0, size.width, size.height});
    return std::move(parsed.root);
}

// Four separate checks, so that a failure tells which of the numbers is wrong.
void ExpectRect(const Rect& rect, double x, double y, double width, double height) {
    EXPECT_DOUBLE_EQ(rect.x, x);
    EXPECT_DOUBLE_EQ(rect.y, y);
    EXPECT_DOUBLE_EQ(rect.width, width);
    EXPECT_DOUBLE_EQ(rect.height, height);
}

TEST(MarkupParser, MalformedTextSaysWhereAndGivesNoElement) {
    const ParseResult parsed = ParseMarkup("<Page>\n  <TextBlock Text='a'>\n</Page>");
    EXPECT_EQ(parsed.root, nullptr);
    EXPECT_TRUE(parsed.error.starts_with("line 3, column ")) << parsed.error;
}

TEST(MarkupParser, EmptyTextIsAnError) {
    EXPECT_NE(ParseMarkup("").error, "");
}

TEST(MarkupLayout, GridPlacesChildrenInFixedAutoAndStarTracks) {
    // The fixed column takes 200 of the 400 and leaves 200 for the star column. The rows are 35,
    // then the height of the text, then what is left.
    const auto root = Laid(
        "<Grid><Grid.ColumnDefinitions><ColumnDefinition Width='200'/><ColumnDefinition/>"
        "</Grid.ColumnDefinitions><Grid.RowDefinitions><RowDefinition Height='35'/>"
        "<RowDefinition Height='Auto'/><RowDefinition/></Grid.RowDefinitions>"
        "<TextBlock Grid.Row='1' Text='abcd' FontSize='10'/>"
        "<Border Grid.Row='2' Grid.Column='1' Margin='5'/></Grid>");
    ASSERT_NE(root, nullptr);
    // Four characters of font size 10 are 20 wide and 12.5 high.
    ExpectRect(root->Children()[0]->bounds, 0, 35, 200, 12.5);
    // The margin of 5 is taken off each side of the cell. The cell starts at 200 and at 35 + 12.5
    // = 47.5, so the border starts at 205 and 52.5 and is 200 - 10 = 190 wide.
    ExpectRect(root->Children()[1]->bounds, 205, 52.5, 190, 300 - 47.5 - 10);
}

TEST(MarkupLayout, HugeAndInfiniteNumbersAreHeldToTheirBounds) {
    const auto root = Laid(
        "<Grid><Grid.RowDefinitions><RowDefinition Height='10'/><RowDefinition/>"
        "</Grid.RowDefinitions><Border Grid.Row='1e300' Grid.Column='-inf' Grid.RowSpan='inf'/>"
        "<Border Grid.Row='nan' Width='inf' Height='1e300'/></Grid>");
    ASSERT_NE(root, nullptr);
    // The row is held to the last one, the column to the first and the span to the end of the
    // grid. The border thus fills the star row: 10 down, 300 - 10 = 290 high.
    ExpectRect(root->Children()[0]->bounds, 0, 10, 400, 290);
    EXPECT_TRUE(std::isfinite(root->Children()[1]->bounds.y));
    EXPECT_TRUE(std::isfinite(root->Children()[1]->bounds.height));
    // Numbers are cut to ten million either way, infinity included. Something that is not a number
    // gives the second argument instead.
    EXPECT_EQ(ParseNumber("inf", 0), 1e7);
    EXPECT_EQ(ParseNumber("-1e300", 0), -1e7);
    EXPECT_EQ(ParseNumber("nan", 3), 3);
}

TEST(MarkupLayout, StacksAddUpTheirChildrenAndAlignmentKeepsExplicitSizes) {
    const auto root = Laid(
        "<StackPanel Margin='10'><Border Height='20'/>"
        "<StackPanel Orientation='Horizontal'><Border Width='30' Height='5'/>"
        "<Border Width='40' Height='7' VerticalAlignment='Bottom'/></StackPanel>"
        "<Border Width='50' Height='10' HorizontalAlignment='Center'/></StackPanel>");
    ASSERT_NE(root, nullptr);
    // The children need 20, 7 and 10, where the horizontal panel counts with its tallest child.
    // The panel's own margin adds 10 above and 10 below, so the desired size includes it.
    EXPECT_DOUBLE_EQ(root->desired.height, 20 + 7 + 10 + 20);
    const auto& horizontal = *root->Children()[1];
    // The row starts below the margin and the first border, at 10 + 20 = 30, and is 7 high. The
    // border of height 5 keeps its size and sits at the top; the one of height 7 fills the row, so
    // its bottom alignment does not move it.
    ExpectRect(horizontal.Children()[0]->bounds, 10, 30, 30, 5);
    ExpectRect(horizontal.Children()[1]->bounds, 40, 30, 40, 7);
    // The margins leave a width of 380, so the centred border starts at 10 + (380 - 50) / 2 = 175.
    // It lies below the others, at 10 + 20 + 7 = 37.
    ExpectRect(root->Children()[2]->bounds, 175, 37, 50, 10);
}

TEST(MarkupLayout, StylesGiveTheirSettersAndFontsAreInherited) {
    const auto root = Laid(
        "<Page><Page.Resources><Style x:Key='big'><Setter Property='FontSize' Value='20'/></Style>"
        "<Style TargetType='TextBlock'><Setter Property='FontFamily' Value='Arial'/></Style>"
        "</Page.Resources><StackPanel FontWeight='Bold'><TextBlock Style='{StaticResource big}' "
        "Text='ab'/></StackPanel></Page>");
    ASSERT_NE(root, nullptr);
    // Three sources meet in this text: the size comes from the style it names, the family from the
    // style for its type and the weight from the panel around it. Naming a style does not switch
    // off the one for the type.
    const Element& text = *root->Children()[0]->Children()[0];
    EXPECT_DOUBLE_EQ(FontSize(text), 20);
    EXPECT_TRUE(IsBold(text));
    EXPECT_EQ(*text.Effective("FontFamily"), "Arial");
    // Each character counts as 0.55 of the font size here, so two of them at size 20 are 22 wide.
    EXPECT_DOUBLE_EQ(text.desired.width, 2 * 20 * 0.55);
}

TEST(MarkupSvg, DrawsTextsBordersAndGradientsAndEscapesTexts) {
    const auto root = Laid(
        "<StackPanel><Border BorderBrush='Black' BorderThickness='1' CornerRadius='5,5,0,0' "
        "Height='32'><Border.Background><LinearGradientBrush StartPoint='0,0' EndPoint='1,0'>"
        "<GradientStop Color='#9CAC1F' Offset='0'/><GradientStop Color='#D0DBA1' Offset='1'/>"
        "</LinearGradientBrush></Border.Background><TextBlock Text='a &lt;b&gt; &amp; c' "
        "Foreground='#001000'/></Border><TextBlock Foreground='\" onload=\"x'>plain</TextBlock>"
        "</StackPanel>");
    ASSERT_NE(root, nullptr);
    const std::string svg = RenderSvg(root.get(), {400, 300});
    // The checks look for exact pieces of the output, so the order of attributes and the spelling
    // of colours in RenderSvg matter to them.
    EXPECT_NE(svg.find("<stop offset=\"0\" stop-color=\"#9CAC1F\"/>"), svg.npos) << svg;
    EXPECT_NE(svg.find("fill=\"url(#gradient1)\" stroke=\"#000000\""), svg.npos);
    // The parser turns the entities into plain characters and the drawing has to escape them
    // again, or the <b> would become an element of the SVG.
    EXPECT_NE(svg.find("fill=\"#001000\">a &lt;b&gt; &amp; c</text>"), svg.npos);
    // A colour the kit does not read is left out, never copied.
    EXPECT_NE(svg.find("fill=\"#000000\">plain</text>"), svg.npos);
    // The Foreground value holds double quotes. Copied as it stands, it would end the fill
    // attribute and add one of its own.
    EXPECT_EQ(svg.find("onload"), svg.npos);
}

// The numbers of the first path's outline: each move, line or arc's end point, and for an arc
// its radii first.
struct Outline {
    std::vector<std::pair<double, double>> points;
    std::vector<double> radii;
};

Outline FirstPathOutline(const std::string& svg) {
    Outline outline;
    const size_t start = svg.find("<path d=\"");
    EXPECT_NE(start, svg.npos) << svg;
    std::istringstream d(svg.substr(start + 9, svg.find('"', start + 9) - start - 9));
    char command = 0;
    while (d >> command && command != 'Z') {
        double x = 0;
        double y = 0;
        char comma = 0;
        if (command == 'A') {
            double rx = 0;
            double ry = 0;
            int rotation = 0;
            int large = 0;
            int sweep = 0;
            d >> rx >> comma >> ry >> rotation >> large >> sweep;
            outline.radii.insert(outline.radii.end(), {rx, ry});
        }
        d >> x >> comma >> y;
        outline.points.emplace_back(x, y);
    }
    return outline;
}

TEST(MarkupSvg, RoundedCornersStayInsideTheirBox) {
    struct Case {
        const char* name;
        double width;
        const char* corners;
    };
    const Case cases[] = {
        {"empty bar", 0, "3"},        {"one pixel", 1, "3"},      {"full bar", 200, "3"},
        {"two pixels", 2, "3,0,3,0"}, {"huge radius", 200, "50"}, {"negative", 20, "-4"},
    };
    for (const Case& c : cases) {
        const auto root = Laid(
            "<Border HorizontalAlignment='Left' VerticalAlignment='Top' Height='14' Width='" +
            std::to_string(c.width) + "' CornerRadius='" + c.corners + "' Background='#658C4B'/>");
        ASSERT_NE(root, nullptr);
        const Outline outline = FirstPathOutline(RenderSvg(root.get(), {400, 300}));
        const double half = std::min(c.width, 14.0) / 2;
        for (const double radius : outline.radii) {
            EXPECT_GE(radius, 0) << c.name;
            EXPECT_LE(radius, half) << c.name;
        }
        for (const auto& [x, y] : outline.points) {
            EXPECT_GE(x, 0) << c.name;
            EXPECT_LE(x, c.width) << c.name;
            EXPECT_GE(y, 0) << c.name;
            EXPECT_LE(y, 14) << c.name;
        }
    }
}

TEST(MarkupSvg, WithoutAnElementOnlyTheBackgroundIsDrawn) {
    // A null element is allowed, and the picture then takes its size from the second argument
    // alone.
    const std::string svg = RenderSvg(nullptr, {10, 20});
    EXPECT_NE(svg.find("width=\"10\" height=\"20\""), svg.npos);
    EXPECT_EQ(svg.find("<text"), svg.npos);
}

TEST(MarkupContext, PressAndReleaseOnALinkRunItsHandlerOnce) {
    const auto root = Laid(
        "<StackPanel><TextBlock Text='plain'/><TextBlock><Hyperlink Click='Update'>Update"
        "</Hyperlink></TextBlock></StackPanel>");
    ASSERT_NE(root, nullptr);
    MarkupContext context;
    int runs = 0;
    // The name ties the handler to the Click attribute in the markup.
    context.SetClickHandler("Update", [&runs] { ++runs; });
    const Point link{5, 20};
    const Point plain{5, 5};
    // The hit is the text block that holds the link, not the link element inside it.
    EXPECT_EQ(HitTest(*root, link), root->Children()[1].get());
    // True means that the message was used. The press only remembers the link; the handler runs on
    // the release.
    EXPECT_TRUE(context.HandleMouseMessage(*root, WM_LBUTTONDOWN, link));
    EXPECT_TRUE(context.HandleMouseMessage(*root, WM_LBUTTONUP, link));
    EXPECT_EQ(runs, 1);
    // Released elsewhere, or pressed elsewhere: nothing runs.
    EXPECT_TRUE(context.HandleMouseMessage(*root, WM_LBUTTONDOWN, link));
    // Releasing beside the link gives up the remembered press. The release on the link further
    // down therefore finds nothing pressed and runs nothing.
    EXPECT_FALSE(context.HandleMouseMessage(*root, WM_LBUTTONUP, plain));
    EXPECT_FALSE(context.HandleMouseMessage(*root, WM_LBUTTONDOWN, plain));
    EXPECT_FALSE(context.HandleMouseMessage(*root, WM_LBUTTONUP, link));
    EXPECT_EQ(runs, 1);
}

TEST(MarkupElement, FindNameSearchesTheTree) {
    const auto root = Laid("<Grid><StackPanel><Border x:Name='bar'/></StackPanel></Grid>");
    ASSERT_NE(root, nullptr);
    const Element* bar = root->FindName("bar");
    // The border is two levels below the root, so the search has to go deeper than the direct
    // children.
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Type(), "Border");
    // The grid and the panel have no name. An empty name must not match them.
    EXPECT_EQ(root->FindName(""), nullptr);
    EXPECT_EQ(root->FindName("other"), nullptr);
}

}  // namespace
}  // namespace qnd::markup::test
