// The tagged value of the host's scripting, its filter properties and its script events. The
// layout is the host's; a string value owns a text object on the C run-time heap, and copies
// are deep.
#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/host/RecordLayout.h"
#include "framework/host/TextObject.h"

namespace qnd {

// A class of the host's scripting, as the schema hands it out.
struct SchemaClassHandle;
using SchemaClass = SchemaClassHandle*;

namespace ValueType {
inline constexpr uint32_t kEmpty = 0x80000000;
inline constexpr uint32_t kBool = 0x80000001;
inline constexpr uint32_t kDouble = 0x80000002;
inline constexpr uint32_t kString = 0x80000003;
// References: the payload points to storage of the named kind.
inline constexpr uint32_t kRefUInt8 = 0x40000000;
inline constexpr uint32_t kRefInt8 = 0x40000001;
inline constexpr uint32_t kRefInt16 = 0x40000003;
inline constexpr uint32_t kRefInt32 = 0x40000004;
inline constexpr uint32_t kRefInt64 = 0x40000005;
inline constexpr uint32_t kRefUInt16 = 0x40000007;
inline constexpr uint32_t kRefUInt32 = 0x40000008;
inline constexpr uint32_t kRefUInt64 = 0x40000009;
inline constexpr uint32_t kRefFloat = 0x4000000A;
inline constexpr uint32_t kRefDouble = 0x4000000B;
inline constexpr uint32_t kRefText = 0x4000000C;  // to a TextObject
}  // namespace ValueType

#pragma pack(push, 1)
class Value {
  public:
    Value() = default;
    Value(const Value& other);
    Value(Value&& other) noexcept { Swap(other); }
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    static Value Bool(bool value);
    static Value Double(double value);
    static Value String(std::u16string_view text);
    // Any other tag: a reference, or a handle, identifier or object address of a script type.
    static Value Word(uint32_t tag, uintptr_t word);
    static Value Reference(uint32_t tag, void* target) {
        return Word(tag, reinterpret_cast<uintptr_t>(target));
    }

    void Swap(Value& other) noexcept { SwapRecordBytes(*this, other); }

    uint32_t Tag() const { return tag_; }
    uint32_t Count() const { return count_; }
    bool IsEmpty() const { return tag_ == ValueType::kEmpty; }

    bool AsBool() const;
    double AsDouble() const;
    // The empty text unless the value is a string.
    std::u16string_view AsString() const;
    uintptr_t AsWord() const;
    void* AsPointer() const { return reinterpret_cast<void*>(AsWord()); }
    // The low 32 bits, where handles and identifiers of 32 bits are kept.
    uint32_t AsUInt32() const { return static_cast<uint32_t>(AsWord()); }

    // Gives an empty value the string type first; raises as ChangeType does.
    void SetString(std::u16string_view text);

    SchemaClass ClassSlot() const { return classSlot_; }
    void SetClassSlot(SchemaClass cls) { classSlot_ = cls; }
    const TextObject& Name() const { return name_; }
    void SetName(std::u16string_view name) { name_.Assign(name); }

    // Nothing changes for the same tag; an empty value takes the tag (a boolean becomes true, a
    // double 0, a string the empty text); any other value raises std::runtime_error
    // "invalid type conversion".
    void ChangeType(uint32_t tag);

    // The text form; tags without one of their own go through the host's conversion, and give the
    // empty text when the host has none.
    std::u16string ToString() const;

    // By tag first, then by payload.
    std::partial_ordering operator<=>(const Value& other) const;
    bool operator==(const Value& other) const { return (*this <=> other) == 0; }

  private:
    friend struct ValueLayout;

    TextObject* Text() const;
    void SetWord(uintptr_t word);
    void Release();

    uint32_t tag_ = ValueType::kEmpty;
    uint32_t count_ = 1;
    unsigned char payload_[8] = {};
    SchemaClass classSlot_ = nullptr;
    TextObject name_;
};
#pragma pack(pop)

struct ValueLayout {
    QND_PIN_SIZE(Value, 36, 16 + kPointerBytes + sizeof(TextObject));
    QND_PIN_OFFSET(Value, count_, 0x04, 0x04);
    QND_PIN_OFFSET(Value, payload_, 0x08, 0x08);
    QND_PIN_OFFSET(Value, classSlot_, 0x10, 0x10);
    QND_PIN_OFFSET(Value, name_, 0x14, 0x10 + kPointerBytes);
};

}  // namespace qnd
