// Host entries for table tests: each records its index and its arguments as words, and answers
// with a result that tells which entry ran.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "framework/host/CallingConvention.h"

namespace qnd::test {

struct RecordedCall {
    size_t index;
    std::vector<uintptr_t> words;
    bool operator==(const RecordedCall&) const = default;
};

inline std::vector<RecordedCall>& RecordedCalls() {
    static std::vector<RecordedCall> calls;
    return calls;
}

// Records by value arguments of any size word by word.
template <class T>
void AppendWords(std::vector<uintptr_t>& words, const T& value) {
    if constexpr (std::is_pointer_v<T>) {
        words.push_back(reinterpret_cast<uintptr_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        words.push_back(static_cast<uintptr_t>(value));
    } else {
        static_assert(sizeof(T) % sizeof(uintptr_t) == 0 || sizeof(T) < sizeof(uintptr_t));
        const size_t count = (sizeof(T) + sizeof(uintptr_t) - 1) / sizeof(uintptr_t);
        std::vector<uintptr_t> copy(count, 0);
        std::memcpy(copy.data(), &value, sizeof(T));
        words.insert(words.end(), copy.begin(), copy.end());
    }
}

// The result of entry n is n + 100, in the entry's result type.
template <size_t Index>
constexpr uintptr_t kResultOf = Index + 100;

template <size_t Index, class Result, class... Args>
Result QND_HOSTCALL RecordingEntry(Args... args) {
    RecordedCall call{Index, {}};
    (AppendWords(call.words, args), ...);
    RecordedCalls().push_back(std::move(call));
    if constexpr (std::is_pointer_v<Result>) {
        return reinterpret_cast<Result>(kResultOf<Index>);
    } else if constexpr (!std::is_void_v<Result>) {
        return static_cast<Result>(kResultOf<Index>);
    }
}

template <class T>
uintptr_t Word(T value) {
    std::vector<uintptr_t> words;
    AppendWords(words, value);
    return words.front();
}

}  // namespace qnd::test
