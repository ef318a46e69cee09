// Counts what code of one loaded library allocates with operator new and has not freed yet: the
// benchmark program replaces the global allocation functions, and a block counts when the call
// to them comes from inside that library's code.
#pragma once

#include <cstdint>
#include <string>

namespace qnd::bench {

// False when no loaded library's path ends with the name.
bool CountAllocationsOf(const std::string& libraryName);
int64_t LiveCountedBytes();

}  // namespace qnd::bench
