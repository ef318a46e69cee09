// Calls a control export of the stand-in engine that the running component has loaded.
#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace qnd {

template <typename Function, typename... Arguments>
void CallEngineControl(const std::filesystem::path& engine, const char* name,
                       Arguments... arguments) {
    void* library = dlopen(engine.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) {
        throw std::runtime_error("the stand-in engine is not loaded");
    }
    auto control = reinterpret_cast<Function>(dlsym(library, name));
    if (control != nullptr) {
        control(arguments...);
    }
    dlclose(library);  // drops only the reference taken here
    if (control == nullptr) {
        throw std::runtime_error(std::string("the stand-in engine has no ") + name);
    }
}

}  // namespace qnd
