// The text object the host and the components exchange inside values and shared records: an
// owned UTF-16 text in a block of the C run-time heap, so either side may free what the other
// allocated. The byte before the characters is the block's share count. Copies are always deep,
// so no block is ever shared between owners (or threads) by this side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/host/RecordLayout.h"

namespace qnd {

#pragma pack(push, 1)
class TextObject {
  public:
    TextObject() = default;
    explicit TextObject(std::u16string_view text);
    TextObject(const TextObject& other);
    TextObject(TextObject&& other) noexcept;
    TextObject& operator=(TextObject other) noexcept;
    ~TextObject();

    void Swap(TextObject& other) noexcept { SwapRecordBytes(*this, other); }
    void Assign(std::u16string_view text);
    void Clear();

    std::u16string_view View() const;
    std::u16string Str() const { return std::u16string(View()); }
    // Never null: the empty text for an empty object.
    const char16_t* CStr() const;
    size_t Length() const { return length_; }
    bool Empty() const { return length_ == 0; }

  private:
    friend struct TextObjectLayout;

    uint8_t unused_ = 0;
    uint8_t padding_[3] = {};
    char16_t* characters_ = nullptr;  // zero-terminated; null for the empty text
    uint32_t length_ = 0;             // in characters
    uint32_t capacity_ = 0;           // in characters, the terminator not counted
};
#pragma pack(pop)

struct TextObjectLayout {
    QND_PIN_SIZE(TextObject, 16, 12 + kPointerBytes);
    QND_PIN_OFFSET(TextObject, characters_, 0x04, 0x04);
    QND_PIN_OFFSET(TextObject, length_, 0x08, 4 + kPointerBytes);
    QND_PIN_OFFSET(TextObject, capacity_, 0x0C, 8 + kPointerBytes);
};

}  // namespace qnd
