// What a filter step tells the host about the part of the traffic it was handed.
#pragma once

#include <cstdint>

namespace qnd {

enum class FilterAnswer : uint8_t {
    Hold = 0,  // the filter keeps the part and answers through the host's entries
    Pass = 1,  // the host passes the part on unchanged
};

// The host's 8-bit form of the answer.
inline uint8_t ToHost(FilterAnswer answer) {
    return static_cast<uint8_t>(answer);
}

}  // namespace qnd
