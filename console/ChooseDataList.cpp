#include "console/ChooseDataList.h"

#include <algorithm>
#include <vector>

#include "console/DataUI.h"

namespace qnd {
namespace {

constexpr uint32_t kFirstBufferUnits = 500;
// A list name asks for far less; a larger report is the host's fault, not a name.
constexpr uint32_t kLargestBufferUnits = 64 * 1024;

// The text up to the first terminator, never past the buffer.
std::u16string TextOf(const std::vector<char16_t>& buffer) {
    return std::u16string(buffer.begin(), std::ranges::find(buffer, u'\0'));
}

}  // namespace

std::u16string ChooseDataList() {
    std::vector<char16_t> buffer(kFirstBufferUnits, u'\0');
    uint32_t size = kFirstBufferUnits;
    if (DataUI::ChooseList(u"", buffer.data(), &size) != 0) {
        return TextOf(buffer);
    }
    if (size <= kFirstBufferUnits || size > kLargestBufferUnits) {
        return {};
    }
    buffer.assign(size, u'\0');
    uint32_t secondSize = size;
    if (DataUI::ChooseList(u"", buffer.data(), &secondSize) != 0) {
        return TextOf(buffer);
    }
    return {};
}

}  // namespace qnd
