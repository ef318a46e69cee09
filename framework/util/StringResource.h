// String resources of the current module. Each library's resource file is compiled into a
// table (qnd_string_resources in cmake/QndTargets.cmake) that registers itself at load time;
// the framework is linked into every library with hidden symbols, so the registry here is
// that library's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qnd {

struct StringResourceEntry {
    uint32_t id;
    const char16_t* text;
    size_t length;
};

// Called by the generated table's static initializer; a later entry replaces an earlier id.
// The entries must outlive the module. Returns true so it can initialise a static.
bool RegisterStringResources(std::span<const StringResourceEntry> entries);

// Assigns the text of resource id (empty when there is none) and returns its length; a text
// too long for the largest load buffer gives 0 and leaves the target unchanged. The narrow
// form gives the ANSI code page.
int LoadStringResourceA(std::string& target, uint32_t id);
int LoadStringResourceW(std::u16string& target, uint32_t id);

}  // namespace qnd
