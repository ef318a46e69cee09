/*
 * Keeps the values in one malloc block: live objects from first_ to last_, raw storage from there
 * to storageEnd_. Append builds a copy in the raw part, growing through Reserve when it is full.
 * free runs no destructors, so Clear must come before it.
 */
#include "framework/host/ValueList.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace qnd {

ValueList::ValueList(const ValueList& other) {
    Reserve(other.Size());
    for (const Value& value : other) {
        Append(value);
    }
}

ValueList& ValueList::operator=(ValueList other) noexcept {
    Swap(other);
    return *this;
}

ValueList::~ValueList() {
    Clear();
    std::free(first_);
}

void ValueList::Append(const Value& value) {
    if (last_ == storageEnd_) {
        // An empty list gets room for 4, since doubling 0 gives none; a full 4 becomes 8.
        Reserve(std::max<size_t>(4, 2 * Size()));
    }
    new (last_) Value(value);
    ++last_;
}

void ValueList::Clear() {
    while (last_ != first_) {
        --last_;
        last_->~Value();
    }
}

void ValueList::Reserve(size_t capacity) {
    if (capacity <= static_cast<size_t>(storageEnd_ - first_)) {
        return;
    }
    auto* const storage = static_cast<Value*>(std::malloc(capacity * sizeof(Value)));
    if (storage == nullptr) {
        throw std::bad_alloc();
    }
    const size_t size = Size();
    for (size_t index = 0; index < size; ++index) {
        new (storage + index) Value(std::move(first_[index]));
        first_[index].~Value();
    }
    std::free(first_);
    first_ = storage;
    last_ = storage + size;
    storageEnd_ = storage + capacity;
}

}  // namespace qnd
