// Lists and sets kept in the settings store in either of two forms: as the names of a key's
// values (each a 32-bit 1), or as one multi-string value. Reads that fail, or find a value of
// another type, give an empty list. No state, no lock: callers serialise access themselves.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "framework/host/PersistenceProvider.h"
#include "platform/WideChar.h"

namespace qnd {

// Appends the names of the key's values in store order, passing over a name that holds a zero
// (it names no value that can be reached by it); returns the status that ended the enumeration
// (259 at the end, 234 for a name longer than 259 characters).
uint32_t ReadValueNames(SettingKey key, std::vector<std::u16string>& names);

// Leaves the key holding one value per name, so names removed since the last save go too. The
// store ignores case in names, and so does the set.
void WriteValueNameSet(SettingKey key, const std::set<std::u16string, NoCaseLess>& names);

// The entries of a type-7 value; empty when it is missing, of another type or unreadable.
std::vector<std::u16string> ReadMultiStringSetting(SettingKey key, const char16_t* name);
// Writes the bytes as a type-7 value and returns the store's status.
uint32_t WriteMultiStringSetting(SettingKey key, const char16_t* name,
                                 const std::vector<uint8_t>& bytes);

void ReadIntListFromMultiString(SettingKey key, const char16_t* name,
                                std::vector<uint32_t>& numbers);
uint32_t WriteIntListAsMultiString(SettingKey key, const char16_t* name,
                                   const std::vector<uint32_t>& numbers);
void ReadStringListFromMultiString(SettingKey key, const char16_t* name,
                                   std::vector<std::u16string>& texts);
uint32_t WriteStringListAsMultiString(SettingKey key, const char16_t* name,
                                      const std::vector<std::u16string>& texts);
uint32_t ReadNameSetFromValueNames(SettingKey key, std::set<std::u16string>& names);
void WriteNameSetAsValueNames(SettingKey key, const std::set<std::u16string>& names);

}  // namespace qnd
