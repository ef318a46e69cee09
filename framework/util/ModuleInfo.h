// The library that holds this code: its handle, path, folder and version. Folders keep their
// trailing separator. Failures give false, 0 or an empty text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/LoadedModule.h"

namespace qnd {

ModuleHandle GetModuleOfAddress(const void* address);
ModuleHandle GetThisModule();

// The buffer forms fail when the text and its terminating zero do not fit in size characters.
bool GetThisModuleFileNameA(char* buffer, size_t size);
bool GetThisModuleFileNameW(char16_t* buffer, size_t size);
bool GetModuleFolderA(ModuleHandle module, char* buffer, size_t size);
bool GetModuleFolderW(ModuleHandle module, char16_t* buffer, size_t size);
bool GetThisModuleFolderA(char* buffer, size_t size);
bool GetThisModuleFolderW(char16_t* buffer, size_t size);

std::string GetModulePathA(ModuleHandle module);
std::u16string GetModulePathW(ModuleHandle module);
std::string GetThisModulePathA();
std::u16string GetThisModulePathW();
std::string GetModuleFolderStrA(ModuleHandle module);
std::u16string GetModuleFolderStrW(ModuleHandle module);
std::string GetThisModuleFolderStrA();
std::u16string GetThisModuleFolderStrW();

// The version the library was built with: major, minor, build, revision. Always 1.
int GetThisModuleVersion(uint16_t* major, uint16_t* minor, uint16_t* build, uint16_t* revision);

struct VersionInfoRecord {
    std::u16string InternalName;
    std::u16string CompanyName;
    std::u16string LegalCopyright;
    std::u16string Comments;
    std::u16string FileVersion;
    std::u16string FileDescription;
};

struct VersionInfoRecordA {
    std::string InternalName;
    std::string CompanyName;
    std::string LegalCopyright;
    std::string Comments;
    std::string FileVersion;
    std::string FileDescription;
};

// Fills the internal name (the library's file name without extension) and the file version
// ("8.0.0.0"); the other fields are left as they were. False for a null record.
bool ReadThisModuleVersionInfoW(VersionInfoRecord* record);
bool ReadThisModuleVersionInfoA(VersionInfoRecordA* record);

}  // namespace qnd
