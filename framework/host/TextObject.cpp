/*
 * Manages the heap block behind a text object. New text is always built in a fresh block and
 * swapped in, and the old block leaves with the temporary that receives it. Clear is the one place
 * where a block is given up, and it honours the share count the block may carry from elsewhere.
 */
#include "framework/host/TextObject.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace qnd {
namespace {

// The block begins two bytes before the characters; the second of them is the share count:
// 0 one owner, 1 to 254 that many more owners, 255 never shared.
constexpr size_t kBlockHeadBytes = 2;
constexpr uint8_t kLastSharedCount = 254;

unsigned char* BlockOf(char16_t* characters) {
    return reinterpret_cast<unsigned char*>(characters) - kBlockHeadBytes;
}

}  // namespace

TextObject::TextObject(std::u16string_view text) {
    Assign(text);
}

// Goes through the characters, so the copy gets its own block with count 0 whatever the source's
// count is.
TextObject::TextObject(const TextObject& other) : TextObject(other.View()) {}

TextObject::TextObject(TextObject&& other) noexcept {
    Swap(other);
}

// The by-value parameter has already copied or moved the source; after the swap it carries the old
// text away.
TextObject& TextObject::operator=(TextObject other) noexcept {
    Swap(other);
    return *this;
}

TextObject::~TextObject() {
    Clear();
}

void TextObject::Assign(std::u16string_view text) {
    // Because this object changes only at the final swap, the text may point into its own
    // characters, and a failed allocation leaves it as it was.
    TextObject fresh;
    if (!text.empty()) {
        // "abc" needs 2 + (3 + 1) * 2 = 10 bytes.
        const size_t bytes = kBlockHeadBytes + (text.size() + 1) * sizeof(char16_t);
        auto* const block = static_cast<unsigned char*>(std::malloc(bytes));
        if (block == nullptr) {
            throw std::bad_alloc();
        }
        block[0] = 0;
        block[1] = 0;
        auto* const characters = reinterpret_cast<char16_t*>(block + kBlockHeadBytes);
        std::memcpy(characters, text.data(), text.size() * sizeof(char16_t));
        characters[text.size()] = u'\0';
        fresh.characters_ = characters;
        fresh.length_ = static_cast<uint32_t>(text.size());
        fresh.capacity_ = fresh.length_;
    }
    Swap(fresh);
}

void TextObject::Clear() {
    if (characters_ != nullptr) {
        unsigned char* const block = BlockOf(characters_);
        // A count of 2 drops to 1, then to 0 as owners clear, and the third owner frees the block.
        // Counts 0 and 255 both mean a single owner, so they free at once.
        if (block[1] >= 1 && block[1] <= kLastSharedCount) {
            --block[1];
        } else {
            std::free(block);
        }
    }
    characters_ = nullptr;
    length_ = 0;
    capacity_ = 0;
}

std::u16string_view TextObject::View() const {
    return characters_ == nullptr ? std::u16string_view()
                                  : std::u16string_view(characters_, length_);
}

const char16_t* TextObject::CStr() const {
    return characters_ == nullptr ? u"" : characters_;
}

}  // namespace qnd
