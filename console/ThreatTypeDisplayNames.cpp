/*
 * Turns a threat type code into a display name by looking up a string id in a fixed table and
 * loading that string from the resources.
 */
#include "console/ThreatTypeDisplayNames.h"

#include <map>

#include "framework/util/StringResource.h"

namespace qnd {
namespace {

// Codes 0 and 7 carry this id in the table too, so they give the same text as an unlisted code
// such as 8.
constexpr uint32_t kUnknownName = 10;

// By threat type code: the string id of its name.
const std::map<uint32_t, uint32_t> kNameStrings = {{0, 10},  {1, 11},  {2, 13},  {3, 14},  {4, 12},
                                                   {5, 15},  {6, 16},  {7, 10},  {20, 18}, {21, 19},
                                                   {22, 20}, {30, 21}, {50, 22}, {51, 23}, {52, 24},
                                                   {60, 25}, {70, 26}, {80, 27}, {90, 28}};

}  // namespace

std::u16string GetThreatTypeDisplayName(uint32_t threatType) {
    const auto found = kNameStrings.find(threatType);
    std::u16string name;
    LoadStringResourceW(name, found == kNameStrings.end() ? kUnknownName : found->second);
    return name;
}

}  // namespace qnd
