/*
 * Asks dladdr which loaded library holds an address and returns its path or base.
 */
#include "platform/ModuleFile.h"

#include <dlfcn.h>

namespace qnd {
namespace {

// A module without a name counts as not found, for the base as well as the path.
bool FindModule(const void* address, Dl_info& info) {
    return dladdr(address, &info) != 0 && info.dli_fname != nullptr;
}

}  // namespace

std::string ModuleFileOfAddress(const void* address) {
    Dl_info info{};
    return FindModule(address, info) ? std::string(info.dli_fname) : std::string();
}

void* ModuleBaseOfAddress(const void* address) {
    Dl_info info{};
    return FindModule(address, info) ? info.dli_fbase : nullptr;
}

}  // namespace qnd
