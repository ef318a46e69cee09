#include "console/HtmlStringStream.h"

#include <algorithm>
#include <cstring>

namespace qnd {

ComResult HtmlStringStream::Read(void* buffer, uint32_t count, uint32_t* bytesRead) {
    if (bytesRead != nullptr) {
        *bytesRead = 0;
    }
    if (readCopy_.empty()) {
        readCopy_ = source_;
    }
    if (buffer == nullptr) {
        return kResultPointer;
    }
    if (position_ >= readCopy_.size()) {
        return kResultFalse;
    }
    const size_t units = std::min<size_t>(count / sizeof(char16_t), readCopy_.size() - position_);
    if (units == 0) {
        // A buffer too small for one unit starts the text over, as the end does not.
        position_ = 0;
        readCopy_.clear();
        return kResultFalse;
    }
    std::memcpy(buffer, readCopy_.data() + position_, units * sizeof(char16_t));
    if (bytesRead != nullptr) {
        *bytesRead = static_cast<uint32_t>(units * sizeof(char16_t));
    }
    position_ += units;
    return kResultOk;
}

}  // namespace qnd
