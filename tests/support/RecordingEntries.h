// Host entries for table tests: each records its index and its arguments as words, and answers
// with a result that tells which entry ran.
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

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

template <size_t Index, class Result, class... Args>
uintptr_t EntryWord() {
    return reinterpret_cast<uintptr_t>(&RecordingEntry<Index, Result, Args...>);
}

// One forwarder: how to call it, the entry it must reach with which words, and its result when
// the entry is missing.
struct ForwarderCase {
    const char* forwarder;
    size_t entry;
    std::function<uintptr_t()> call;
    std::vector<uintptr_t> words;
    uintptr_t missing;
    // What the forwarder makes of the entry's result; by default the result unchanged.
    std::optional<uintptr_t> reached = std::nullopt;
};

// With the recording entries bound: each forwarder reaches its entry once, with its arguments in
// order, and returns the entry's result unchanged.
inline void ExpectEntriesReached(const std::vector<ForwarderCase>& cases) {
    for (const ForwarderCase& forwarder : cases) {
        RecordedCalls().clear();
        EXPECT_EQ(forwarder.call(), forwarder.reached.value_or(forwarder.entry + 100))
            << forwarder.forwarder;
        EXPECT_EQ(RecordedCalls(), (std::vector<RecordedCall>{{forwarder.entry, forwarder.words}}))
            << forwarder.forwarder;
    }
}

// With the entries missing: each forwarder returns its fixed result and calls nothing.
inline void ExpectFixedResults(const std::vector<ForwarderCase>& cases) {
    RecordedCalls().clear();
    for (const ForwarderCase& forwarder : cases) {
        EXPECT_EQ(forwarder.call(), forwarder.missing) << forwarder.forwarder;
    }
    EXPECT_TRUE(RecordedCalls().empty());
}

}  // namespace qnd::test
