// What the fuzz targets share: a check that stops the run in every build (the regression replay
// is built without sanitizers), and a reader that cuts the input into the pieces a target needs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace qnd::fuzz {

inline void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        std::abort();
    }
}

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool Empty() const { return at_ == size_; }
    size_t Left() const { return size_ - at_; }

    // 0 once the input is used up.
    uint8_t Byte() { return Empty() ? 0 : data_[at_++]; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() | Byte() << 8); }
    uint32_t Number() { return static_cast<uint32_t>(Word() | uint32_t{Word()} << 16); }
    double Real() {
        uint64_t bits = uint64_t{Number()} | uint64_t{Number()} << 32;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // At most count bytes.
    std::string_view Bytes(size_t count) {
        count = std::min(count, Left());
        std::string_view piece(reinterpret_cast<const char*>(data_ + at_), count);
        at_ += count;
        return piece;
    }
    // A piece whose length is the next byte.
    std::string_view ShortPiece() { return Bytes(Byte()); }
    std::string_view Rest() { return Bytes(Left()); }
    // The rest read as UTF-16 units, little-endian.
    std::u16string RestWide() {
        std::u16string text;
        while (Left() >= 2) {
            text.push_back(static_cast<char16_t>(Word()));
        }
        return text;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

}  // namespace qnd::fuzz
