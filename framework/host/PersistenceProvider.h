// Forwarders of the host's "PersistenceProviderInterface", the settings store: a tree of keys
// holding named, typed values with the status and type numbers of the Windows registry. A missing
// entry is never called; its forwarder reports kEntryMissing, a failure that asks for no retry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/HostInterfaces.h"

namespace qnd {

// An open key of the store; null as a parent stands for the root the host presents.
struct SettingKeyHandle;
using SettingKey = SettingKeyHandle*;

inline constexpr uint32_t kSettingSuccess = 0;
inline constexpr uint32_t kSettingFileNotFound = 2;
inline constexpr uint32_t kSettingAccessDenied = 5;
inline constexpr uint32_t kSettingInvalidHandle = 6;
inline constexpr uint32_t kSettingMoreData = 234;  // the needed byte size was written back
inline constexpr uint32_t kSettingNoMoreItems = 259;

inline constexpr uint32_t kSettingTypeString = 1;
inline constexpr uint32_t kSettingTypeBinary = 3;
inline constexpr uint32_t kSettingTypeDword = 4;
inline constexpr uint32_t kSettingTypeMultiString = 7;

inline constexpr uint32_t kOpenExisting = 0;
inline constexpr uint32_t kOpenOrCreate = 1;

namespace PersistenceProvider {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kOpenKeyA = 0,
    kOpenKey = 1,
    kDeleteKeyA = 4,
    kDeleteKey = 5,
    kCloseKey = 6,
    kQueryValueA = 7,
    kQueryValue = 8,
    kSetValueA = 9,
    kSetValue = 10,
    kDeleteValueA = 11,
    kDeleteValue = 12,
    kQueryKeyInfo = 13,
    kEnumKeyA = 14,
    kEnumKey = 15,
    kEnumValueA = 16,
    kEnumValue = 17,
    kEntryCount = 19
};

inline constexpr uint32_t kEntryMissing = 120;

uint32_t OpenKeyA(SettingKey parent, const char* name, uint32_t create, SettingKey* key);
uint32_t OpenKey(SettingKey parent, const char16_t* name, uint32_t create, SettingKey* key);
uint32_t DeleteKeyA(SettingKey parent, const char* name);
uint32_t DeleteKey(SettingKey parent, const char16_t* name);
uint32_t CloseKey(SettingKey key);
// Buffer, size and type may all be null to test whether the value exists.
uint32_t QueryValueA(SettingKey key, const char* name, void* buffer, uint32_t* size,
                     uint32_t* type);
uint32_t QueryValue(SettingKey key, const char16_t* name, void* buffer, uint32_t* size,
                    uint32_t* type);
uint32_t SetValueA(SettingKey key, const char* name, const void* data, uint32_t size,
                   uint32_t type);
uint32_t SetValue(SettingKey key, const char16_t* name, const void* data, uint32_t size,
                  uint32_t type);
// Removes one value of the key; status 2 when there is none of that name.
uint32_t DeleteValueA(SettingKey key, const char* name);
uint32_t DeleteValue(SettingKey key, const char16_t* name);
uint32_t QueryKeyInfo(SettingKey key, uint32_t* subkeyCount, uint32_t* valueCount);
// The name size counts characters.
uint32_t EnumKeyA(SettingKey key, uint32_t index, char* name, uint32_t* nameSize);
uint32_t EnumKey(SettingKey key, uint32_t index, char16_t* name, uint32_t* nameSize);
uint32_t EnumValueA(SettingKey key, uint32_t index, char* name, uint32_t* nameSize, uint32_t* type,
                    void* data, uint32_t* dataSize);
uint32_t EnumValue(SettingKey key, uint32_t index, char16_t* name, uint32_t* nameSize,
                   uint32_t* type, void* data, uint32_t* dataSize);

}  // namespace PersistenceProvider
}  // namespace qnd
