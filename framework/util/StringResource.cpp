#include "framework/util/StringResource.h"

#include <map>
#include <string_view>

#include "platform/TextConversion.h"

namespace qnd {

namespace {

// Resource loading doubles its buffer up to this many characters and needs a few spare.
constexpr size_t kLargestLoadBuffer = 65280;
constexpr size_t kSpareNarrow = 2;
constexpr size_t kSpareWide = 3;

// A function-local static is built on first use, so registering from another source file's static
// initializer finds it ready.
std::map<uint32_t, std::u16string_view>& Table() {
    static std::map<uint32_t, std::u16string_view> table;
    return table;
}

std::u16string_view Find(uint32_t id) {
    const auto found = Table().find(id);
    return found == Table().end() ? std::u16string_view() : found->second;
}

template <typename StringT>
int AssignIfItFits(StringT& target, StringT text, size_t spare) {
    // At most 65278 narrow or 65277 wide characters pass. An empty text also returns 0 but does
    // clear the target.
    if (text.size() > kLargestLoadBuffer - spare) {
        return 0;
    }
    target = std::move(text);
    return static_cast<int>(target.size());
}

}  // namespace

bool RegisterStringResources(std::span<const StringResourceEntry> entries) {
    for (const auto& entry : entries) {
        Table()[entry.id] = std::u16string_view(entry.text, entry.length);
    }
    return true;
}

int LoadStringResourceA(std::string& target, uint32_t id) {
    return AssignIfItFits(target, WideToAnsi(Find(id)), kSpareNarrow);
}

int LoadStringResourceW(std::u16string& target, uint32_t id) {
    return AssignIfItFits(target, std::u16string(Find(id)), kSpareWide);
}

}  // namespace qnd
