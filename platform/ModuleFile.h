// The loaded library that holds a given address, in the manner of the Windows module functions.
#pragma once

#include <string>

namespace qnd {

// Full path (UTF-8) of the library holding the address; empty when it cannot be found.
std::string ModuleFileOfAddress(const void* address);

// Load address of that library, which stands for its module handle; null when not found.
void* ModuleBaseOfAddress(const void* address);

}  // namespace qnd
