#include "framework/util/ModuleInfo.h"

#include <filesystem>

#include "platform/TextConversion.h"

#ifndef QND_VERSION_MAJOR
#error "the build defines QND_VERSION_MAJOR, _MINOR, _BUILD and _REVISION"
#endif

namespace qnd {

namespace {

// Only the address matters: the object is part of this library's image, so looking it up leads to
// this module whatever program loaded it.
const char kThisModuleMarker = 0;

// Narrow text passes through unchanged; for char16_t the bytes are read as UTF-8. Through it one
// template body serves both character types, separator literals included.
template <typename CharT>
std::basic_string<CharT> FromNative(const std::string& text) {
    if constexpr (sizeof(CharT) == 1) {
        return text;
    } else {
        return Utf8ToWide(text);
    }
}

template <typename CharT>
std::basic_string<CharT> ModulePath(ModuleHandle module) {
    return FromNative<CharT>(ModuleFilePath(module));
}

// Everything up to and including the last separator; empty when no name follows it.
template <typename CharT>
std::basic_string<CharT> ModuleFolder(ModuleHandle module) {
    std::basic_string<CharT> path = ModulePath<CharT>(module);
    size_t separator = path.find_last_of(std::basic_string_view<CharT>(FromNative<CharT>("/\\")));
    // "/opt/qnd/libx.so" gives "/opt/qnd/". A path without a separator or with nothing after the
    // last one gives an empty text, which the buffer forms turn into false.
    if (separator == path.npos || separator + 1 == path.size()) {
        return {};
    }
    path.resize(separator + 1);
    return path;
}

// size counts characters, not bytes, and must exceed the text length: 9 characters of text need a
// size of 10. An empty text is refused because it stands for a failed lookup. On failure the
// buffer is left untouched.
template <typename CharT>
bool CopyToBuffer(const std::basic_string<CharT>& text, CharT* buffer, size_t size) {
    if (text.empty() || buffer == nullptr || text.size() >= size) {
        return false;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = CharT();
    return true;
}

std::string VersionText() {
    return std::to_string(QND_VERSION_MAJOR) + "." + std::to_string(QND_VERSION_MINOR) + "." +
           std::to_string(QND_VERSION_BUILD) + "." + std::to_string(QND_VERSION_REVISION);
}

}  // namespace

ModuleHandle GetModuleOfAddress(const void* address) {
    return ModuleOfAddress(address);
}
ModuleHandle GetThisModule() {
    return GetModuleOfAddress(&kThisModuleMarker);
}

bool GetThisModuleFileNameA(char* buffer, size_t size) {
    return CopyToBuffer(GetThisModulePathA(), buffer, size);
}
bool GetThisModuleFileNameW(char16_t* buffer, size_t size) {
    return CopyToBuffer(GetThisModulePathW(), buffer, size);
}
bool GetModuleFolderA(ModuleHandle module, char* buffer, size_t size) {
    return CopyToBuffer(ModuleFolder<char>(module), buffer, size);
}
bool GetModuleFolderW(ModuleHandle module, char16_t* buffer, size_t size) {
    return CopyToBuffer(ModuleFolder<char16_t>(module), buffer, size);
}
bool GetThisModuleFolderA(char* buffer, size_t size) {
    return GetModuleFolderA(GetThisModule(), buffer, size);
}
bool GetThisModuleFolderW(char16_t* buffer, size_t size) {
    return GetModuleFolderW(GetThisModule(), buffer, size);
}

std::string GetModulePathA(ModuleHandle module) {
    return ModulePath<char>(module);
}
std::u16string GetModulePathW(ModuleHandle module) {
    return ModulePath<char16_t>(module);
}
std::string GetThisModulePathA() {
    return GetModulePathA(GetThisModule());
}
std::u16string GetThisModulePathW() {
    return GetModulePathW(GetThisModule());
}
std::string GetModuleFolderStrA(ModuleHandle module) {
    return ModuleFolder<char>(module);
}
std::u16string GetModuleFolderStrW(ModuleHandle module) {
    return ModuleFolder<char16_t>(module);
}
std::string GetThisModuleFolderStrA() {
    return GetModuleFolderStrA(GetThisModule());
}
std::u16string GetThisModuleFolderStrW() {
    return GetModuleFolderStrW(GetThisModule());
}

// All four pointers are written without a check, so none may be null.
int GetThisModuleVersion(uint16_t* major, uint16_t* minor, uint16_t* build, uint16_t* revision) {
    *major = QND_VERSION_MAJOR;
    *minor = QND_VERSION_MINOR;
    *build = QND_VERSION_BUILD;
    *revision = QND_VERSION_REVISION;
    return 1;
}

bool ReadThisModuleVersionInfoA(VersionInfoRecordA* record) {
    if (record == nullptr) {
        return false;
    }
    // stem() removes only the last extension: "libx.so" gives "libx", but "libx.so.8" gives
    // "libx.so".
    record->InternalName = std::filesystem::path(GetThisModulePathA()).stem().string();
    record->FileVersion = VersionText();
    return true;
}

bool ReadThisModuleVersionInfoW(VersionInfoRecord* record) {
    // The narrow record is a temporary from which just the two filled fields are converted;
    // copying all of it would wipe the caller's other fields.
    VersionInfoRecordA narrow;
    if (record == nullptr || !ReadThisModuleVersionInfoA(&narrow)) {
        return false;
    }
    record->InternalName = Utf8ToWide(narrow.InternalName);
    record->FileVersion = Utf8ToWide(narrow.FileVersion);
    return true;
}

}  // namespace qnd
