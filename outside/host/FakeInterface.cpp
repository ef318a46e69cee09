#include "outside/host/FakeInterface.h"

#include <cstdio>
#include <cstdlib>

#include "outside/host/FakeHost.h"
#include "platform/TextConversion.h"

namespace qnd {

// Logs calls with the active host if there is one, turns text arguments into owned strings, and
// ends the process when an entry finds no live fake.
void FakeInterface::RecordHostCall(std::string entry, std::vector<std::u16string> texts) {
    if (FakeHost* const host = FakeHost::Active()) {
        host->Log().Record(std::move(entry), std::move(texts));
    }
}

std::u16string FakeInterface::Copied(const char16_t* text) {
    return text == nullptr ? std::u16string() : std::u16string(text);
}

std::u16string FakeInterface::Copied(const char* utf8) {
    return Utf8ToWide(utf8);
}

std::optional<std::u16string> FakeInterface::CopiedOrNone(const char16_t* text) {
    if (text == nullptr) {
        return std::nullopt;
    }
    return std::u16string(text);
}

void NoActiveFake(const char* fakeName) {
    // Printed first, because abort runs no destructors and leaves no later chance to report; the
    // name comes from typeid and may be mangled.
    std::fprintf(stderr, "stand-in host: entry of %s called without its fake\n", fakeName);
    std::abort();
}

}  // namespace qnd
