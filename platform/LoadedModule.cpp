/*
 * Maps an address to its module's base through dladdr, and that base back to the path of the
 * module's file.
 */
#include "platform/LoadedModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include <memory>

namespace qnd {

ModuleHandle ModuleOfAddress(const void* address) {
    Dl_info info{};
    return ::dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

std::string ModuleFilePath(ModuleHandle module) {
    Dl_info info{};
    // dladdr accepts an address anywhere in a module, so the comparison with the base rejects
    // pointers into its middle.
    if (module == nullptr || ::dladdr(module, &info) == 0 || info.dli_fbase != module) {
        return {};
    }
    // The main program is reported without a name of its own.
    const char* name =
        info.dli_fname != nullptr && *info.dli_fname != '\0' ? info.dli_fname : "/proc/self/exe";
    std::unique_ptr<char, decltype(&::free)> resolved(::realpath(name, nullptr), &::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace qnd
