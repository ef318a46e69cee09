#include "framework/host/PersistenceProvider.h"

#include "framework/host/CallingConvention.h"

namespace qnd::PersistenceProvider {
namespace {

// The signature templates are shared by both members of a pair; the type argument must agree with
// the index, or the host would read the name in the wrong character width.
template <class Char>
using OpenKeyEntry = uint32_t(QND_HOSTCALL*)(SettingKey, const Char*, uint32_t, SettingKey*);
template <class Char>
using DeleteKeyEntry = uint32_t(QND_HOSTCALL*)(SettingKey, const Char*);
using CloseKeyEntry = uint32_t(QND_HOSTCALL*)(SettingKey);
template <class Char>
using QueryValueEntry = uint32_t(QND_HOSTCALL*)(SettingKey, const Char*, void*, uint32_t*,
                                                uint32_t*);
template <class Char>
using SetValueEntry = uint32_t(QND_HOSTCALL*)(SettingKey, const Char*, const void*, uint32_t,
                                              uint32_t);
template <class Char>
using DeleteValueEntry = uint32_t(QND_HOSTCALL*)(SettingKey, const Char*);
using QueryKeyInfoEntry = uint32_t(QND_HOSTCALL*)(SettingKey, uint32_t*, uint32_t*);
template <class Char>
using EnumKeyEntry = uint32_t(QND_HOSTCALL*)(SettingKey, uint32_t, Char*, uint32_t*);
template <class Char>
using EnumValueEntry = uint32_t(QND_HOSTCALL*)(SettingKey, uint32_t, Char*, uint32_t*, uint32_t*,
                                               void*, uint32_t*);

// The arguments are deduced and passed by value, so output parameters have to be pointers, as they
// are in every signature above. Entry is named by the caller because it cannot be deduced.
template <class Entry, class... Args>
uint32_t Call(size_t index, Args... args) {
    return Table().Forward<Entry>(index, kEntryMissing, args...);
}

}  // namespace

uint32_t OpenKeyA(SettingKey parent, const char* name, uint32_t create, SettingKey* key) {
    return Call<OpenKeyEntry<char>>(kOpenKeyA, parent, name, create, key);
}

uint32_t OpenKey(SettingKey parent, const char16_t* name, uint32_t create, SettingKey* key) {
    return Call<OpenKeyEntry<char16_t>>(kOpenKey, parent, name, create, key);
}

uint32_t DeleteKeyA(SettingKey parent, const char* name) {
    return Call<DeleteKeyEntry<char>>(kDeleteKeyA, parent, name);
}

uint32_t DeleteKey(SettingKey parent, const char16_t* name) {
    return Call<DeleteKeyEntry<char16_t>>(kDeleteKey, parent, name);
}

uint32_t CloseKey(SettingKey key) {
    return Call<CloseKeyEntry>(kCloseKey, key);
}

uint32_t QueryValueA(SettingKey key, const char* name, void* buffer, uint32_t* size,
                     uint32_t* type) {
    return Call<QueryValueEntry<char>>(kQueryValueA, key, name, buffer, size, type);
}

uint32_t QueryValue(SettingKey key, const char16_t* name, void* buffer, uint32_t* size,
                    uint32_t* type) {
    return Call<QueryValueEntry<char16_t>>(kQueryValue, key, name, buffer, size, type);
}

uint32_t SetValueA(SettingKey key, const char* name, const void* data, uint32_t size,
                   uint32_t type) {
    return Call<SetValueEntry<char>>(kSetValueA, key, name, data, size, type);
}

uint32_t SetValue(SettingKey key, const char16_t* name, const void* data, uint32_t size,
                  uint32_t type) {
    return Call<SetValueEntry<char16_t>>(kSetValue, key, name, data, size, type);
}

uint32_t DeleteValueA(SettingKey key, const char* name) {
    return Call<DeleteValueEntry<char>>(kDeleteValueA, key, name);
}

uint32_t DeleteValue(SettingKey key, const char16_t* name) {
    return Call<DeleteValueEntry<char16_t>>(kDeleteValue, key, name);
}

uint32_t QueryKeyInfo(SettingKey key, uint32_t* subkeyCount, uint32_t* valueCount) {
    return Call<QueryKeyInfoEntry>(kQueryKeyInfo, key, subkeyCount, valueCount);
}

uint32_t EnumKeyA(SettingKey key, uint32_t index, char* name, uint32_t* nameSize) {
    return Call<EnumKeyEntry<char>>(kEnumKeyA, key, index, name, nameSize);
}

uint32_t EnumKey(SettingKey key, uint32_t index, char16_t* name, uint32_t* nameSize) {
    return Call<EnumKeyEntry<char16_t>>(kEnumKey, key, index, name, nameSize);
}

uint32_t EnumValueA(SettingKey key, uint32_t index, char* name, uint32_t* nameSize, uint32_t* type,
                    void* data, uint32_t* dataSize) {
    return Call<EnumValueEntry<char>>(kEnumValueA, key, index, name, nameSize, type, data,
                                      dataSize);
}

uint32_t EnumValue(SettingKey key, uint32_t index, char16_t* name, uint32_t* nameSize,
                   uint32_t* type, void* data, uint32_t* dataSize) {
    return Call<EnumValueEntry<char16_t>>(kEnumValue, key, index, name, nameSize, type, data,
                                          dataSize);
}

}  // namespace qnd::PersistenceProvider
