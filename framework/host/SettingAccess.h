// Typed reads and writes of settings-store values on an open key. Reads never fail: a missing
// key or value, a value of the wrong size or a store error gives the caller's default. Writes
// are true only for status 0. The forms ending in A take UTF-8 names and texts. No state, no
// lock: callers serialise access to a settings section themselves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/host/PersistenceProvider.h"

namespace qnd {

std::u16string ReadSettingString(SettingKey key, const char16_t* name,
                                 const std::u16string& fallback);
std::string ReadSettingStringA(SettingKey key, const char* name, const std::string& fallback);

// Each takes only a value of exactly its own size.
uint32_t ReadSettingDword(SettingKey key, const char16_t* name, uint32_t fallback);
uint32_t ReadSettingDwordA(SettingKey key, const char* name, uint32_t fallback);
double ReadSettingDouble(SettingKey key, const char16_t* name, double fallback);
double ReadSettingDoubleA(SettingKey key, const char* name, double fallback);
uint64_t ReadSettingQword(SettingKey key, const char16_t* name, uint64_t fallback);
uint64_t ReadSettingQwordA(SettingKey key, const char* name, uint64_t fallback);

// Type 1, the terminator included.
bool WriteSettingString(SettingKey key, const char16_t* name, const std::u16string& text);
bool WriteSettingStringA(SettingKey key, const char* name, const std::string& text);
// Type 3, the terminator included.
bool WriteSettingBinaryString(SettingKey key, const char16_t* name, const std::u16string& text);
bool WriteSettingBinaryStringA(SettingKey key, const char* name, const std::string& text);
// Type 4.
bool WriteSettingDword(SettingKey key, const char16_t* name, uint32_t value);
bool WriteSettingDwordA(SettingKey key, const char* name, uint32_t value);
// Type 3, 8 bytes, little-endian.
bool WriteSettingDouble(SettingKey key, const char16_t* name, double value);
bool WriteSettingDoubleA(SettingKey key, const char* name, double value);
bool WriteSettingQword(SettingKey key, const char16_t* name, uint64_t value);
bool WriteSettingQwordA(SettingKey key, const char* name, uint64_t value);

// Deletes the subkey with everything below it and returns the status of its own delete. A child
// that cannot be deleted is passed over, so the walk always ends. An empty name names no subkey
// (it would open the parent itself): nothing is deleted and the result is 2.
uint32_t DeleteSettingKeyTree(SettingKey parent, const char16_t* name);
uint32_t DeleteSettingKeyTreeA(SettingKey parent, const char* name);
// Appends the names of the key's subkeys in store order, enumerated with a buffer of bufferUnits.
// Only names that open the subkey they came from are taken: one that does not fit the buffer,
// reads empty or holds a zero is passed over. Returns the status that ended the enumeration.
uint32_t ReadSubkeyNames(SettingKey key, uint32_t bufferUnits, std::vector<std::u16string>& names);

// True when the subkey opens; it is closed again at once.
bool SettingKeyExists(SettingKey parent, const char16_t* name);
bool SettingKeyExistsA(SettingKey parent, const char* name);
bool SettingValueExists(SettingKey key, const char16_t* name);
bool SettingValueExistsA(SettingKey key, const char* name);

}  // namespace qnd
