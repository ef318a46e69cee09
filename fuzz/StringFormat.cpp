// Format strings taken from configuration or resources, with a fixed argument list that every
// conversion may read: a refused format leaves the target alone, and "%n" or an unknown
// conversion is always refused.
#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/util/StringFormat.h"
#include "framework/util/TextConversion.h"
#include "fuzz/FuzzSupport.h"

namespace {

using qnd::fuzz::Check;

// Readable as narrow text, as wide text and as a number alike.
const char16_t kText[] = u"Text\u00e9\0";
const void* const kArgument = kText;
constexpr double kReal = 2.5;

// Every conversion reads at most three arguments (width, precision, value), and at most eight
// reals lie in registers: with this many pointers after them no read passes the list.
constexpr size_t kPointers = 24;
constexpr size_t kMostConversions = kPointers / 3;

template <typename CharT, typename Target>
int FormatWithFixedArguments(int (*format)(Target&, const CharT*, ...), Target& target,
                             const CharT* text) {
    const void* p = kArgument;
    const double r = kReal;
    return format(target, text, r, r, r, r, r, r, r, r, p, p, p, p, p, p, p, p, p, p, p, p, p, p, p,
                  p, p, p, p, p, p, p, p, p);
}

template <typename CharT, typename Target>
void CheckFormat(int (*format)(Target&, const CharT*, ...), const Target& text) {
    Target target = Target(1, CharT('k'));
    const int length = FormatWithFixedArguments(format, target, text.c_str());
    if (length < 0) {
        Check(target == Target(1, CharT('k')), "a refused format leaves the target alone");
    }
    for (const char* refused : {"%n", "%-5ln", "%hn", "%q", "%.3y"}) {
        Target prefixed;
        for (const char* c = refused; *c != 0; ++c) {
            prefixed += CharT(*c);
        }
        Target unchanged = Target(1, CharT('k'));
        Check(FormatWithFixedArguments(format, unchanged, (prefixed + text).c_str()) == -1,
              "%n and unknown conversions are refused");
    }
}

bool FitsTheArgumentList(std::string_view format) {
    // Huge widths and precisions are a known, separately tracked fault of the formatter; "*"
    // would take one from a pointer of the list.
    bool longNumber = format.find('*') != format.npos;
    size_t digits = 0;
    for (const char c : format) {
        digits = c >= '0' && c <= '9' ? digits + 1 : 0;
        longNumber = longNumber || digits > 4;
    }
    return !longNumber && size_t(std::count(format.begin(), format.end(), '%')) <= kMostConversions;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string format(reinterpret_cast<const char*>(data), size);
    format = format.substr(0, format.find('\0'));
    if (!FitsTheArgumentList(format)) {
        return 0;
    }
    CheckFormat<char, std::string>(qnd::FormatStringA, format);
    CheckFormat<char, std::string>(qnd::AppendFormatA, format);
    std::u16string wide = qnd::Utf8ToWide(format);
    wide = wide.substr(0, wide.find(u'\0'));
    CheckFormat<char16_t, std::u16string>(qnd::FormatStringW, wide);
    return 0;
}
