// What the tests of the bindings and stand-ins share: folders, files and the control exports.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "outside/host/StandInControl.h"
#include "platform/TextConversion.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {

inline const std::string kEngineFolder = QND_ENGINE_DIR;
inline const std::string kIncompleteEngineFolder = QND_INCOMPLETE_ENGINE_DIR;
inline const std::string kUpdaterFolder = QND_UPDATER_DIR;
inline const std::string kIncompleteUpdaterFolder = QND_INCOMPLETE_UPDATER_DIR;

inline std::u16string Wide(const std::string& text) {
    return Utf8ToWide(text);
}

inline bool IsLoaded(const std::string& path) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library != nullptr) {
        dlclose(library);  // drops only the reference taken here
    }
    return library != nullptr;
}

// A control export of a stand-in that the binding has loaded from the folder.
template <typename Function>
Function ControlExport(const std::string& folder, const char* fileName, const char* name) {
    const std::string path = folder + "/" + fileName;
    const auto function = FindStandInControl<Function>(path, name);
    EXPECT_NE(function, nullptr) << name << " of " << path;
    return function;
}

#define QND_ENGINE_CONTROL(name) \
    ::qnd::ControlExport<decltype(&name)>(::qnd::kEngineFolder, "qnde8.so", #name)
#define QND_UPDATER_CONTROL(name) \
    ::qnd::ControlExport<decltype(&name)>(::qnd::kUpdaterFolder, "Marnikit.so", #name)

}  // namespace qnd
