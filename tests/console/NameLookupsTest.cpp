/*
 * Runs code-to-text lookups for scan actions, results and result descriptions through one table
 * and compares each text exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "protocol/ScanTexts.h"

namespace qnd::test {
namespace {

struct LookupCase {
    const char* lookup;
    // All three lookups share this signature, so a plain function pointer lets a single loop call
    // them.
    std::u16string (*name)(int32_t);
    int32_t code;
    std::u16string text;
};

TEST(ConsoleNameLookups, CodesGiveTheConsolesOwnTexts) {
    // The codes sit at the edges of each range: the action table ends at 1, so 2 and -1 both give
    // Unknown, while results and descriptions still know 10 and give Unknown for 11.
    const LookupCase cases[] = {
        {"action", GetActionName, 0, u"Block"},
        {"action", GetActionName, 1, u"Allow"},
        {"action", GetActionName, 2, u"Unknown"},
        {"action", GetActionName, -1, u"Unknown"},
        {"result", GetResultName, 0, u"Clean"},
        {"result", GetResultName, 4, u"Not Scanned"},
        {"result", GetResultName, 10, u"Password Protected"},
        {"result", GetResultName, 11, u"Unknown"},
        {"result", GetResultName, -1, u"Unknown"},
        {"description", GetResultDescription, 0,
         u"The file did not contain any malicious content."},
        {"description", GetResultDescription, 4, u"Not Scanned."},
        {"description", GetResultDescription, 10,
         u"The file was password protected and therefore could not be scanned. It may or may not "
         u"be safe."},
        {"description", GetResultDescription, 11, u"Unknown"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_EQ(c.name(c.code), c.text) << c.lookup << " " << c.code;
    }
}

}  // namespace
}  // namespace qnd::test
