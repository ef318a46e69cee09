/*
 * Opens a shared library and resolves its three exports once, in the constructor. The library
 * stays open as long as the object lives, because the stored function pointers are valid only
 * while it is loaded.
 */
#include "outside/host/LoadedComponent.h"

#include <dlfcn.h>

#include <stdexcept>

namespace qnd {

LoadedComponent::LoadedComponent(const std::string& path, const char* initialiseName)
    : library_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    if (library_ == nullptr) {
        throw std::runtime_error("cannot load " + path + ": " + dlerror());
    }
    getUuid_ = reinterpret_cast<GetUuidExport>(Symbol("GetUUID"));
    userControlLoad_ = reinterpret_cast<UserControlLoadExport>(Symbol("UserControlLoad"));
    initialise_ = reinterpret_cast<InitialiseExport>(Symbol(initialiseName));
}

LoadedComponent::~LoadedComponent() {
    dlclose(library_);
}

void* LoadedComponent::Symbol(const char* name) const {
    void* const symbol = dlsym(library_, name);
    if (symbol == nullptr) {
        // Only the constructor calls this, and a constructor that throws gets no destructor call,
        // so the library has to be closed here.
        dlclose(library_);
        throw std::runtime_error(std::string("missing entry point ") + name);
    }
    return symbol;
}

}  // namespace qnd
