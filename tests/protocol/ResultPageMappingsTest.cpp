/*
 * Checks the stream form of the map from result codes to block page names: a count, then each code
 * with its name, in ascending order of code. Names are carried as plain texts here, with no check
 * that they are valid.
 */
#include <gtest/gtest.h>

#include "protocol/ResultPageMappings.h"
#include "tests/protocol/RecordFormTesting.h"

namespace qnd {
namespace {

ResultPageMappings Mappings(std::map<uint32_t, std::u16string> pages) {
    ResultPageMappings mappings;
    mappings.Pages = std::move(pages);
    return mappings;
}

TEST(ResultPageMappings, FormInAscendingCodeOrder) {
    // Listed as 3, 1 and expected as 1, 3.
    ExpectStreamForm(
        Mappings({{3, u"Suspicious.html"}, {1, u"Virus.html"}}),
        WireBytes().UInt32(2).UInt32(1).Text(u"Virus.html").UInt32(3).Text(u"Suspicious.html"),
        ResultPageMappings{});
    ExpectStreamForm(ResultPageMappings{}, WireBytes().UInt32(0), Mappings({{1, u"x"}}));
}

TEST(ResultPageMappings, RepeatedCodeKeepsTheFirstPage) {
    MessageStream stream =
        WireBytes().UInt32(2).UInt32(1).Text(u"first").UInt32(1).Text(u"second").Stream();
    // The old entry for code 2 must vanish, and of the two names for code 1 the earlier one must
    // win.
    ResultPageMappings mappings = Mappings({{2, u"old"}});
    mappings.Read(stream);
    EXPECT_EQ(mappings, Mappings({{1, u"first"}}));
}

}  // namespace
}  // namespace qnd
