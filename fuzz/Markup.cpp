// Markup pages as the console's resources and edited pages give them: any text parses or is
// refused with a reason, and what parses lays out and draws into an SVG picture that is XML.
#include <pugixml.hpp>

#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/markup/MarkupLayout.h"
#include "platform/markup/MarkupParser.h"
#include "platform/markup/MarkupSvg.h"

namespace {

using namespace qnd::markup;
using qnd::fuzz::Check;

void CheckBounds(const Element& element) {
    Check(!std::isnan(element.bounds.width) && !std::isnan(element.bounds.height),
          "every element has a size");
    for (const auto& child : element.Children()) {
        CheckBounds(*child);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qnd::fuzz::FuzzInput input(data, size);
    const Size window{double(input.Byte()) * 4, double(input.Byte()) * 4};
    const ParseResult parsed = ParseMarkup(input.Rest());
    if (parsed.root == nullptr) {
        Check(!parsed.error.empty(), "a refused page says why");
        return 0;
    }
    Measure(*parsed.root, window);
    Arrange(*parsed.root, {0, 0, window.width, window.height});
    CheckBounds(*parsed.root);
    const std::string svg = RenderSvg(parsed.root.get(), window);
    pugi::xml_document picture;
    Check(bool(picture.load_buffer(svg.data(), svg.size())), "the picture is XML");
    return 0;
}
