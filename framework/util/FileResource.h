// File resources of the current module (markup templates, HTML pages), found by type and id.
// Each is compiled into the library from a file (qnd_file_resource in cmake/QndTargets.cmake)
// and registers itself at load time; the registry is that library's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace qnd {

// A numeric resource type is written "#" and its number, as "#23" for HTML.
inline constexpr char16_t kHtmlResourceType[] = u"#23";

// Called by the generated source's static initializer; the bytes must outlive the module and the
// type text is copied. Returns true so it can initialise a static.
bool RegisterFileResource(std::u16string_view type, uint32_t id,
                          std::span<const unsigned char> bytes);

// The bytes of the resource; empty when there is none. Types compare without regard to case.
std::span<const unsigned char> FindFileResource(std::u16string_view type, uint32_t id);

}  // namespace qnd
