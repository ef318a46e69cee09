// Which loaded library holds an address, and where its file is.
#pragma once

#include <string>

namespace qnd {

// The base address of a loaded module; null names none.
using ModuleHandle = const void*;

// The module whose mapped image holds the address; null when none does.
ModuleHandle ModuleOfAddress(const void* address);

// The module's full native path (links resolved); empty when the handle names no loaded module.
std::string ModuleFilePath(ModuleHandle module);

}  // namespace qnd
