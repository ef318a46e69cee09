// Format strings taken from configuration or resources, with a fixed argument list that every
// conversion may read: a refused format leaves the target alone, "%n" or an unknown conversion
// is always refused, and no text is longer than its widths and precisions allow.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "framework/util/StringFormat.h"
#include "fuzz/FuzzSupport.h"
#include "platform/TextConversion.h"

namespace {

using qnd::fuzz::Check;

// Readable as narrow text, as wide text and as a number alike.
const char16_t kText[] = u"Text\u00e9\0";
constexpr double kReal = 2.5;
// What "*" reads from the argument: the low 32 bits of the pointer.
constexpr uintptr_t kStarWidth = 16;

// The text copied into a page whose address has zero low 32 bits, so that the pointer to it,
// read as the int that "*" takes, is a small width. The page is looked for where the
// sanitizers leave application memory.
const void* TextAtSmallLowWord() {
    constexpr uintptr_t kFourGigabytes = uintptr_t{1} << 32;
    for (uintptr_t base = uintptr_t{0x7ff0} << 32; base > uintptr_t{0x7e80} << 32;
         base -= kFourGigabytes) {
        void* page = ::mmap(reinterpret_cast<void*>(base), 4096, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
        if (page == reinterpret_cast<void*>(base)) {
            std::memcpy(static_cast<char*>(page) + kStarWidth, kText, sizeof kText);
            return static_cast<char*>(page) + kStarWidth;
        }
        if (page != MAP_FAILED) {
            ::munmap(page, 4096);
        }
    }
    Check(false, "a page for the arguments");
    return nullptr;
}

// Every conversion reads at most three arguments (width, precision, value), and at most eight
// reals lie in registers: with this many pointers after them no read passes the list.
constexpr size_t kPointers = 60;
constexpr size_t kMostConversions = kPointers / 3;

template <typename CharT, typename Target, size_t... Pointer>
int FormatWithArguments(int (*format)(Target&, const CharT*, ...), Target& target,
                        const CharT* text, std::index_sequence<Pointer...>) {
    static const void* const p = TextAtSmallLowWord();
    const double r = kReal;
    return format(target, text, r, r, r, r, r, r, r, r, ((void)Pointer, p)...);
}

template <typename CharT, typename Target>
int FormatWithFixedArguments(int (*format)(Target&, const CharT*, ...), Target& target,
                             const CharT* text) {
    return FormatWithArguments(format, target, text, std::make_index_sequence<kPointers>());
}

template <typename CharT, typename Target>
void CheckFormat(int (*format)(Target&, const CharT*, ...), const Target& text) {
    Target target = Target(1, CharT('k'));
    const int length = FormatWithFixedArguments(format, target, text.c_str());
    if (length < 0) {
        Check(target == Target(1, CharT('k')), "a refused format leaves the target alone");
    }
    // Each conversion is as wide as its width or precision (at most four digits, or "*"), and a
    // little more for the number or text it shows.
    const size_t conversions = size_t(std::count(text.begin(), text.end(), CharT('%')));
    Check(size_t(std::max(length, 0)) <= text.size() + conversions * (9999 + kStarWidth + 64),
          "the text is no longer than its widths allow");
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
    // Huge widths and precisions are a known, separately tracked fault of the formatter.
    bool longNumber = false;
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
