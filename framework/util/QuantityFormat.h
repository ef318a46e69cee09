// Quantities shown to people, in fixed English texts.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

// "0 bytes", "%u bytes", then KB, MB, GB, TB and PB in steps of 1024 with two decimals.
std::string FormatByteSizeA(int64_t bytes);
std::u16string FormatByteSizeW(int64_t bytes);

// bps, Kbps, Mbps and Gbps in steps of 1000.
std::u16string FormatBitRate(uint32_t bitsPerSecond);

// From a count of microseconds: ps, ns, us, ms or s with one decimal.
std::u16string FormatDuration(double microseconds);

}  // namespace qnd
