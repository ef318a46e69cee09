/*
 * Implements a tagged value whose small payload holds a bool, a double, or a pointer-sized word.
 * For strings the word points to a text object the value owns, so copying, changing and releasing
 * all treat that tag apart. An empty value may take on a type, but one that has a type never turns
 * into another in place. Conversion to text handles the simple types and references here and asks
 * the host's schema about the rest.
 */
#include "framework/host/Value.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "framework/host/Schema.h"
#include "framework/util/StringFormat.h"

namespace qnd {
namespace {

// String payloads are text objects of their own on the C run-time heap.
TextObject* NewText(std::u16string_view text) {
    void* const memory = std::malloc(sizeof(TextObject));
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    // Building the text may itself run out of memory. Nothing owns the raw block yet, so it is
    // freed here before the exception goes on.
    try {
        return new (memory) TextObject(text);
    } catch (...) {
        std::free(memory);
        throw;
    }
}

// Undoes NewText by hand: the object was placed in malloc memory, so delete would not match.
void DeleteText(TextObject* text) {
    if (text != nullptr) {
        text->~TextObject();
        std::free(text);
    }
}

template <class T>
std::u16string DecimalAt(const void* storage) {
    T number;
    // Copying the bytes out puts no alignment demand on the storage.
    std::memcpy(&number, storage, sizeof number);
    // The 8-bit types widen to int here, so a byte of 65 gives "65" and not a letter.
    const std::string digits = std::to_string(number);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string GeneralForm(double number) {
    std::u16string text;
    // This form keeps six significant digits: 0.5 gives "0.5", 1234567 gives "1.23457e+06".
    FormatStringW(text, u"%g", number);
    return text;
}

template <class T>
std::u16string GeneralFormAt(const void* storage) {
    T number;
    std::memcpy(&number, storage, sizeof number);
    return GeneralForm(number);
}

}  // namespace

Value::Value(const Value& other)
    : tag_(other.tag_), count_(other.count_), classSlot_(other.classSlot_), name_(other.name_) {
    // For a string this briefly copies the other value's pointer, which the next step replaces
    // with a text of its own. If that allocation throws, the destructor does not run on the
    // unfinished value, so the source's text is not freed. For other tags the bits are all there
    // is, and a copied reference points at the same target.
    std::memcpy(payload_, other.payload_, sizeof payload_);
    if (const TextObject* const text = other.Text()) {
        SetWord(reinterpret_cast<uintptr_t>(NewText(text->View())));
    }
}

Value& Value::operator=(const Value& other) {
    // The copy is made before anything changes, so a failure leaves this value intact.
    Value copy(other);
    Swap(copy);
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    Value taken(std::move(other));
    Swap(taken);
    return *this;
}

Value::~Value() {
    Release();
}

Value Value::Bool(bool value) {
    Value result;
    result.tag_ = ValueType::kBool;
    result.payload_[0] = value ? 1 : 0;
    return result;
}

Value Value::Double(double value) {
    Value result;
    result.tag_ = ValueType::kDouble;
    std::memcpy(result.payload_, &value, sizeof value);
    return result;
}

Value Value::String(std::u16string_view text) {
    Value result;
    result.SetString(text);
    return result;
}

// With the string tag the word is taken as a text object the value now owns and will free, so it
// must be null or come from the same heap.
Value Value::Word(uint32_t tag, uintptr_t word) {
    Value result;
    result.tag_ = tag;
    result.SetWord(word);
    return result;
}

// The reads of bool, double and word do not look at the tag; the caller must know the type.
// AsString does check, and gives an empty view for anything but a string.
bool Value::AsBool() const {
    return payload_[0] != 0;
}

double Value::AsDouble() const {
    double number;
    std::memcpy(&number, payload_, sizeof number);
    return number;
}

std::u16string_view Value::AsString() const {
    const TextObject* const text = Text();
    return text == nullptr ? std::u16string_view() : text->View();
}

uintptr_t Value::AsWord() const {
    uintptr_t word;
    std::memcpy(&word, payload_, sizeof word);
    return word;
}

void Value::SetString(std::u16string_view text) {
    // Throws if the value already holds another type; an empty value comes back holding an empty
    // text.
    ChangeType(ValueType::kString);
    if (TextObject* const held = Text()) {
        held->Assign(text);
    } else {
        // Reached when a string's pointer is null, as after Word with the string tag and 0.
        SetWord(reinterpret_cast<uintptr_t>(NewText(text)));
    }
}

void Value::ChangeType(uint32_t tag) {
    if (tag_ == tag) {
        return;
    }
    if (!IsEmpty()) {
        throw std::runtime_error("invalid type conversion");
    }
    // The name and the class slot stay.
    switch (tag) {
        case ValueType::kBool:
            std::memset(payload_, 0, sizeof payload_);
            // A value that becomes a bool this way starts as true.
            payload_[0] = 1;
            break;
        case ValueType::kDouble:
            std::memset(payload_, 0, sizeof payload_);
            break;
        case ValueType::kString:
            SetWord(reinterpret_cast<uintptr_t>(NewText(u"")));
            break;
        default:
            break;
    }
    // Set last, so if the text allocation above throws, the value still counts as empty.
    tag_ = tag;
}

std::u16string Value::ToString() const {
    using namespace ValueType;
    const void* const target = AsPointer();
    // Relies on the reference tags being numbered without a gap from kRefUInt8 to kRefDouble. A
    // null reference gives an empty text.
    const bool isReference = (tag_ >= kRefUInt8 && tag_ <= kRefDouble);
    if (isReference && target == nullptr) {
        return u"";
    }
    switch (tag_) {
        case kRefUInt8:
            return DecimalAt<uint8_t>(target);
        case kRefInt8:
            return DecimalAt<int8_t>(target);
        case kRefInt16:
            return DecimalAt<int16_t>(target);
        case kRefUInt16:
            return DecimalAt<uint16_t>(target);
        case kRefInt32:
            return DecimalAt<int32_t>(target);
        case kRefUInt32:
            return DecimalAt<uint32_t>(target);
        case kRefInt64:
            return DecimalAt<int64_t>(target);
        case kRefUInt64:
            return DecimalAt<uint64_t>(target);
        case kRefFloat:
            return GeneralFormAt<float>(target);
        case kRefDouble:
            return GeneralFormAt<double>(target);
        case kDouble:
            return GeneralForm(AsDouble());
        case kBool:
            return AsBool() ? u"true" : u"false";
        case kString:
            return std::u16string(AsString());
        default:
            break;
    }
    const Value* const converted = Schema::ConvertValue(this, kString);
    if (converted == nullptr) {
        return u"";
    }
    // Works on a copy, so the schema's value is not altered. ChangeType turns an empty result into
    // an empty string and throws for any other non-string type.
    Value text(*converted);
    text.ChangeType(kString);
    return std::u16string(text.AsString());
}

std::partial_ordering Value::operator<=>(const Value& other) const {
    // Values of different types are ordered by tag alone, so a true bool never equals the double
    // 1.
    if (tag_ != other.tag_) {
        return tag_ <=> other.tag_;
    }
    switch (tag_) {
        case ValueType::kBool:
            return payload_[0] <=> other.payload_[0];
        case ValueType::kDouble:
            // A NaN is unordered with every double, itself included, hence the partial ordering.
            return AsDouble() <=> other.AsDouble();
        case ValueType::kString:
            return AsString() <=> other.AsString();
        default:
            // References compare by address, not by the numbers they point at.
            return AsWord() <=> other.AsWord();
    }
}

TextObject* Value::Text() const {
    return tag_ == ValueType::kString ? static_cast<TextObject*>(AsPointer()) : nullptr;
}

void Value::SetWord(uintptr_t word) {
    std::memcpy(payload_, &word, sizeof word);
}

void Value::Release() {
    // Must come before the tag is reset, because Text finds the object only while the tag says
    // string. The name and class slot are not touched.
    DeleteText(Text());
    tag_ = ValueType::kEmpty;
    std::memset(payload_, 0, sizeof payload_);
}

}  // namespace qnd
