// A text handed out as a stream of UTF-16 bytes, without a byte-order mark, to load the preview.
#pragma once

#include <cstddef>
#include <string>

#include "platform/ui/HtmlView.h"

namespace qnd {

class HtmlStringStream : public ByteSource {
  public:
    explicit HtmlStringStream(std::u16string source) : source_(std::move(source)) {}

    // Hands out whole UTF-16 units only: a count of 5 gives 2 units. A count too small for
    // one unit gives kResultFalse and rewinds to the start, taking a new copy of the text.
    ComResult Read(void* buffer, uint32_t count, uint32_t* bytesRead) override;

  private:
    std::u16string source_;
    // Taken at the first read.
    std::u16string readCopy_;
    // In UTF-16 units.
    size_t position_ = 0;
};

}  // namespace qnd
