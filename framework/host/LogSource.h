// Registration of the component's log source with the host's logging.
#pragma once

#include "framework/host/Logging.h"

namespace qnd {

inline constexpr size_t kLogSourceNameChars = kLogSourceNameUnits - 1;

// The plain record; the name is cut to 60 characters. Returns the source handle, 0 when the host
// has no registration entry.
LogSourceHandle RegisterLogSource(const char16_t* identifier, const char16_t* name);
LogSourceHandle RegisterLogSourceA(const char* identifier, const char* name);

// The extended record, which also carries a third text (cut to 60 characters).
LogSourceHandle RegisterLogSourceEx(const char16_t* identifier, const char16_t* name,
                                    const char16_t* thirdText);
LogSourceHandle RegisterLogSourceExA(const char* identifier, const char* name,
                                     const char* thirdText);

}  // namespace qnd
