// The argument list of the host's scripting and event records: an array of values on the C run-time
// heap, laid out as the host reads it (first value, one past the last, one past the storage).
// Copies are deep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/RecordLayout.h"
#include "framework/host/Value.h"

namespace qnd {

#pragma pack(push, 1)
class ValueList {
  public:
    ValueList() = default;
    ValueList(const ValueList& other);
    ValueList(ValueList&& other) noexcept { Swap(other); }
    ValueList& operator=(ValueList other) noexcept;
    ~ValueList();

    void Swap(ValueList& other) noexcept { SwapRecordBytes(*this, other); }
    void Append(const Value& value);
    void Clear();

    size_t Size() const { return static_cast<size_t>(last_ - first_); }
    bool Empty() const { return first_ == last_; }
    const Value& operator[](size_t index) const { return first_[index]; }
    Value& operator[](size_t index) { return first_[index]; }
    const Value* begin() const { return first_; }
    const Value* end() const { return last_; }

  private:
    friend struct ValueListLayout;

    void Reserve(size_t capacity);

    uint8_t unused_ = 0;
    uint8_t padding_[3] = {};
    Value* first_ = nullptr;
    Value* last_ = nullptr;
    Value* storageEnd_ = nullptr;
};
#pragma pack(pop)

struct ValueListLayout {
    QND_PIN_SIZE(ValueList, 16, 4 + 3 * kPointerBytes);
    QND_PIN_OFFSET(ValueList, first_, 0x04, 0x04);
    QND_PIN_OFFSET(ValueList, last_, 0x08, 4 + kPointerBytes);
    QND_PIN_OFFSET(ValueList, storageEnd_, 0x0C, 4 + 2 * kPointerBytes);
};

}  // namespace qnd
