// A registry of our own: a tree of keys holding typed values, kept in one file and answering
// with the Windows status codes. Key and value names compare without regard to case; key paths
// separate their levels with "\\". Every function may be called from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qnd {

// Status codes.
constexpr int32_t kRegistrySuccess = 0;
constexpr int32_t kRegistryNotFound = 2;
constexpr int32_t kRegistryAccessDenied = 5;  // deleting a key that still has subkeys
constexpr int32_t kRegistryInvalidHandle = 6;
constexpr int32_t kRegistryWriteFault = 29;  // the file could not be saved
constexpr int32_t kRegistryInvalidParameter = 87;
constexpr int32_t kRegistryMoreData = 234;  // the size out holds the size needed
constexpr int32_t kRegistryNoMoreItems = 259;
constexpr int32_t kRegistryCorrupt = 1009;  // the file could not be read; it is left alone
constexpr int32_t kRegistryKeyDeleted = 1018;

// Value kinds.
constexpr uint32_t kRegistryString = 1;
constexpr uint32_t kRegistryExpandString = 2;
constexpr uint32_t kRegistryBinary = 3;
constexpr uint32_t kRegistryDword = 4;

struct RegistryKeyObject;
using RegistryKey = RegistryKeyObject*;

// The predefined roots; closing them does nothing.
RegistryKey RegistryClassesRoot();
RegistryKey RegistryCurrentUser();
RegistryKey RegistryLocalMachine();

// Where the tree is kept: by default $XDG_CONFIG_HOME/qnd/registry (or ~/.config/qnd/registry).
// Setting another file drops the tree in memory; the new file is read on next use.
void SetRegistryFile(const std::string& nativePath);
std::string RegistryFile();

// An empty subkey opens the key itself again; the handle is the caller's to close.
int32_t RegistryOpenKey(RegistryKey parent, std::u16string_view subkey, RegistryKey* result);
// Opens the subkey, creating it and the missing keys above it.
int32_t RegistryCreateKey(RegistryKey parent, std::u16string_view subkey, RegistryKey* result);
int32_t RegistryCloseKey(RegistryKey key);
// Fails with kRegistryAccessDenied while the subkey has subkeys of its own.
int32_t RegistryDeleteKey(RegistryKey parent, std::u16string_view subkey);
// Whether the key at subkey below key, existing or not, is the ancestor or lies below it;
// false when either handle is invalid.
bool RegistryKeyIsWithin(RegistryKey key, std::u16string_view subkey, RegistryKey ancestor);

// As RegQueryValueExW: type and data may be null; size is the data buffer's size in bytes and
// comes back as the value's size, also with kRegistryMoreData when the buffer is too small.
int32_t RegistryQueryValue(RegistryKey key, std::u16string_view name, uint32_t* type, void* data,
                           uint32_t* size);
int32_t RegistrySetValue(RegistryKey key, std::u16string_view name, uint32_t type, const void* data,
                         uint32_t size);

// The index-th value or subkey in name order; kRegistryNoMoreItems past the last.
int32_t RegistryEnumValue(RegistryKey key, uint32_t index, std::u16string* name, uint32_t* type,
                          std::vector<uint8_t>* data);
int32_t RegistryEnumKey(RegistryKey key, uint32_t index, std::u16string* name);

// The Windows folder that "%SystemRoot%" stands for: $SystemRoot, empty when it is not set.
std::string SystemRootFolder();

}  // namespace qnd
