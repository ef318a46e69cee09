// The control exports of a stand-in library (engine or updater) that the component has loaded.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace qnd {

// Null when the library is not loaded or has no such export.
template <typename Function>
Function FindStandInControl(const std::filesystem::path& library, const char* name) {
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) {
        return nullptr;
    }
    auto control = reinterpret_cast<Function>(dlsym(handle, name));
    dlclose(handle);  // drops only the reference taken here
    return control;
}

// Throws std::runtime_error when the control cannot be found.
template <typename Function, typename... Arguments>
void CallStandInControl(const std::filesystem::path& library, const char* name,
                        Arguments... arguments) {
    const auto control = FindStandInControl<Function>(library, name);
    if (control == nullptr) {
        throw std::runtime_error(std::string("no loaded stand-in has ") + name);
    }
    control(arguments...);
}

}  // namespace qnd
