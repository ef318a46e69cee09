#include "framework/host/SettingLists.h"

#include <algorithm>
#include <optional>

#include "framework/host/EnumeratedName.h"
#include "framework/host/MultiString.h"
#include "framework/host/SettingAccess.h"

namespace qnd {
namespace {

// One of these units is the terminator, so the longest name that fits has 259 characters.
constexpr uint32_t kValueNameUnits = 260;

// Names are gathered before any is deleted, because deleting moves the later values' indexes.
void DeleteValuesNotNamed(SettingKey key, const std::set<std::u16string, NoCaseLess>& kept) {
    std::vector<std::u16string> stored;
    ReadValueNames(key, stored);
    for (const auto& name : stored) {
        if (!kept.contains(name)) {
            PersistenceProvider::DeleteValue(key, name.c_str());
        }
    }
}

// The bytes of a type-7 value; none when it is missing, of another type or unreadable.
std::vector<uint8_t> ReadMultiStringBytes(SettingKey key, const char16_t* name) {
    uint32_t size = 0;
    uint32_t type = 0;
    // This call passes no buffer and asks only for size and type, so a value of another type is
    // turned away before anything is allocated.
    if (PersistenceProvider::QueryValue(key, name, nullptr, &size, &type) != kSettingSuccess ||
        size == 0 || type != kSettingTypeMultiString) {
        return {};
    }
    std::vector<uint8_t> bytes(size, 0);
    // The value may have changed since its size was asked, so status and type are checked again.
    if (PersistenceProvider::QueryValue(key, name, bytes.data(), &size, &type) != kSettingSuccess ||
        type != kSettingTypeMultiString) {
        return {};
    }
    // If the second read reports fewer bytes than the first, the unused tail is cut off. The
    // minimum keeps the resize from ever growing the buffer.
    bytes.resize(std::min<size_t>(size, bytes.size()));
    return bytes;
}

}  // namespace

uint32_t ReadValueNames(SettingKey key, std::vector<std::u16string>& names) {
    for (uint32_t index = 0;; ++index) {
        char16_t name[kValueNameUnits] = {};
        uint32_t units = kValueNameUnits;
        const uint32_t status =
            PersistenceProvider::EnumValue(key, index, name, &units, nullptr, nullptr, nullptr);
        if (status != kSettingSuccess) {
            return status;
        }
        if (std::optional<std::u16string> whole =
                WholeEnumeratedName(name, kValueNameUnits, units)) {
            names.push_back(std::move(*whole));
        }
    }
}

// With "A" and "b" stored and the set {"B", "C"}, "A" is deleted, "b" stays because it matches
// "B", and then "B" and "C" are set to 1. An empty set only deletes.
void WriteValueNameSet(SettingKey key, const std::set<std::u16string, NoCaseLess>& names) {
    DeleteValuesNotNamed(key, names);
    for (const auto& name : names) {
        WriteSettingDword(key, name.c_str(), 1);
    }
}

std::vector<std::u16string> ReadMultiStringSetting(SettingKey key, const char16_t* name) {
    return DecodeMultiString(ReadMultiStringBytes(key, name));
}

uint32_t WriteMultiStringSetting(SettingKey key, const char16_t* name,
                                 const std::vector<uint8_t>& bytes) {
    return PersistenceProvider::SetValue(
        key, name, bytes.data(), static_cast<uint32_t>(bytes.size()), kSettingTypeMultiString);
}

void ReadIntListFromMultiString(SettingKey key, const char16_t* name,
                                std::vector<uint32_t>& numbers) {
    numbers = DecodeNumberMultiString(ReadMultiStringBytes(key, name));
}

uint32_t WriteIntListAsMultiString(SettingKey key, const char16_t* name,
                                   const std::vector<uint32_t>& numbers) {
    return WriteMultiStringSetting(key, name, EncodeNumberMultiString(numbers));
}

void ReadStringListFromMultiString(SettingKey key, const char16_t* name,
                                   std::vector<std::u16string>& texts) {
    texts = ReadMultiStringSetting(key, name);
}

uint32_t WriteStringListAsMultiString(SettingKey key, const char16_t* name,
                                      const std::vector<std::u16string>& texts) {
    return WriteMultiStringSetting(key, name, EncodeMultiString(texts));
}

uint32_t ReadNameSetFromValueNames(SettingKey key, std::set<std::u16string>& names) {
    // ReadValueNames appends, so old contents are dropped here. Names read before an error are
    // still inserted, and only the status tells whether the list was complete.
    names.clear();
    std::vector<std::u16string> stored;
    const uint32_t status = ReadValueNames(key, stored);
    names.insert(stored.begin(), stored.end());
    return status;
}

void WriteNameSetAsValueNames(SettingKey key, const std::set<std::u16string>& names) {
    // Going over to the case-blind set merges names that differ only in case: "ABC" and "Abc"
    // become one value.
    WriteValueNameSet(key, {names.begin(), names.end()});
}

}  // namespace qnd
