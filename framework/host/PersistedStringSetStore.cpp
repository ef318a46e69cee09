/*
 * Loads and saves the set in the settings store, either as one value name per entry or as a single
 * multi-string value. Both loads empty the set first, so nothing from before mixes with what the
 * store holds.
 */
#include "framework/host/MultiString.h"
#include "framework/host/PersistedStringSet.h"
#include "framework/host/SettingLists.h"

namespace qnd {

uint32_t PersistedStringSet::LoadFromValueNames(SettingKey key) {
    entries_.clear();
    std::vector<std::u16string> names;
    const uint32_t status = ReadValueNames(key, names);
    for (auto& name : names) {
        Insert(name);
    }
    // Names gathered before the enumeration ended are kept in the set whatever this status is.
    return status;
}

void PersistedStringSet::SaveAsValueNames(SettingKey key) const {
    WriteValueNameSet(key, entries_);
}

void PersistedStringSet::LoadFromMultiString(SettingKey key, const char16_t* name) {
    entries_.clear();
    for (const auto& entry : ReadMultiStringSetting(key, name)) {
        Insert(entry);
    }
}

uint32_t PersistedStringSet::SaveAsMultiString(SettingKey key, const char16_t* name) const {
    return WriteMultiStringSetting(key, name, EncodeMultiString(entries_));
}

}  // namespace qnd
