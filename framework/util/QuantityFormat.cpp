#include "framework/util/QuantityFormat.h"

#include "framework/util/StringFormat.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

// The arguments go to a printf-style format unchecked, so their types must match it.
template <typename... Args>
std::u16string FormatAscii(const char* format, Args... args) {
    std::string text;
    FormatStringA(text, format, args...);
    return Utf8ToWide(text);
}

}  // namespace

std::string FormatByteSizeA(int64_t bytes) {
    struct Unit {
        int64_t limit;
        double divisor;
        const char* format;
    };
    static constexpr Unit kUnits[] = {
        {int64_t{1} << 20, 1024.0, "%0.2f KB"},
        {int64_t{1} << 30, double(int64_t{1} << 20), "%0.2f MB"},
        {int64_t{1} << 40, double(int64_t{1} << 30), "%0.2f GB"},
        {int64_t{1} << 50, double(int64_t{1} << 40), "%0.2f TB"},
    };
    std::string text;
    if (bytes == 0) {
        text = "0 bytes";
    } else if (bytes < 1024) {
        FormatStringA(text, "%u bytes", static_cast<uint32_t>(bytes));
    } else {
        // The limits rise, so the first one above the number decides: 1536 is below 1048576 and
        // gives "1.50 KB", while 1048575 gives "1024.00 KB".
        for (const Unit& unit : kUnits) {
            if (bytes < unit.limit) {
                FormatStringA(text, unit.format, double(bytes) / unit.divisor);
                return text;
            }
        }
        FormatStringA(text, "%0.2f PB", double(bytes) / double(int64_t{1} << 50));
    }
    return text;
}

std::u16string FormatByteSizeW(int64_t bytes) {
    return Utf8ToWide(FormatByteSizeA(bytes));
}

// 1500 gives "1.5 Kbps"; 999999 is still below the limit and gives "1000.0 Kbps".
std::u16string FormatBitRate(uint32_t bitsPerSecond) {
    if (bitsPerSecond < 1000) {
        return FormatAscii("%u bps", bitsPerSecond);
    }
    if (bitsPerSecond < 1000000) {
        return FormatAscii("%3.1f Kbps", bitsPerSecond * 0.001);
    }
    if (bitsPerSecond < 1000000000) {
        return FormatAscii("%3.1f Mbps", bitsPerSecond * 0.000001);
    }
    return FormatAscii("%3.1f Gbps", bitsPerSecond * 0.000000001);
}

std::u16string FormatDuration(double microseconds) {
    if (microseconds == 0.0) {
        return u"0.0 s";
    }
    if (microseconds < 0.0005) {
        return FormatAscii("%3.1f ps", microseconds * 1000000.0);
    }
    if (microseconds < 0.5) {
        return FormatAscii("%3.1f ns", microseconds * 1000.0);
    }
    if (microseconds < 500.0) {
        return FormatAscii("%3.1f us", microseconds);
    }
    if (microseconds < 500000.0) {
        return FormatAscii("%3.1f ms", microseconds * 0.001);
    }
    return FormatAscii("%3.1f s", microseconds * 0.000001);
}

}  // namespace qnd
