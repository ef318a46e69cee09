#include "framework/util/FilePlacement.h"

#include <atomic>
#include <cstdint>

#include "framework/util/NativePath.h"
#include "framework/util/PathChecks.h"
#include "framework/util/StringFormat.h"
#include "platform/File.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

// Atomic, so two threads asking at once get different numbers.
std::atomic<uint32_t> temporaryNameCounter{1};

}  // namespace

std::u16string MakeUniqueTempFileName(std::u16string_view prefix) {
    const std::u16string folder = Utf8ToWide(TemporaryFolder());
    const std::u16string start(prefix.substr(0, 3));
    std::u16string name;
    // The loop passes over names already present, whoever made them. Prefix "setup" with the
    // counter at 26 gives a file name of "set1A.TMP".
    do {
        FormatStringW(name, u"%s%s%X.TMP", folder.c_str(), start.c_str(),
                      temporaryNameCounter.fetch_add(1));
    } while (PathExists(name));
    return name;
}

bool SwapFiles(std::u16string_view first, std::u16string_view second) {
    return ExchangePaths(ToNativePath(first), ToNativePath(second));
}

}  // namespace qnd
