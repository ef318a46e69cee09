// The host's "PersistenceProviderInterface": a settings store kept in memory. Keys and value
// names compare without regard to letter case; values keep their type and bytes. The forms with
// 8-bit names take UTF-8 and store data bytes unchanged. Every call is recorded with the host's
// log under "PersistenceProvider::<entry>".
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/host/PersistenceProvider.h"
#include "outside/host/CurrentFake.h"
#include "outside/host/FakeInterface.h"
#include "platform/WideChar.h"

namespace qnd {

class SettingsStoreFake : public FakeInterface, public CurrentFake<SettingsStoreFake> {
  public:
    struct StoredValue {
        uint32_t type = 0;
        std::vector<unsigned char> bytes;
    };

    SettingsStoreFake() = default;
    SettingsStoreFake(const SettingsStoreFake&) = delete;
    SettingsStoreFake& operator=(const SettingsStoreFake&) = delete;

    const char16_t* Name() const override { return u"PersistenceProviderInterface"; }
    size_t EntryCount() const override { return PersistenceProvider::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // The test's side; paths are relative to the root, their parts separated by "\".
    void Put(std::u16string_view path, std::u16string_view name, uint32_t type,
             std::vector<unsigned char> bytes);
    void PutString(std::u16string_view path, std::u16string_view name, std::u16string_view text);
    void PutDword(std::u16string_view path, std::u16string_view name, uint32_t value);
    std::optional<StoredValue> Get(std::u16string_view path, std::u16string_view name) const;
    bool HasKey(std::u16string_view path) const;
    size_t OpenHandles() const;
    // Every later call of the entry (such as "SetValue" or "EnumKeyA") answers with the status.
    void FailEntry(const std::string& entry, uint32_t status);
    // Deleting the key fails with status 5.
    void ProtectKey(std::u16string_view path);

    // What the entries do, with names already in UTF-16.
    uint32_t OpenKey(SettingKey parent, std::u16string_view name, bool create, SettingKey* key);
    uint32_t DeleteKey(SettingKey parent, std::u16string_view name);
    uint32_t CloseKey(SettingKey key);
    uint32_t QueryValue(SettingKey key, std::u16string_view name, void* buffer, uint32_t* size,
                        uint32_t* type) const;
    uint32_t SetValue(SettingKey key, std::u16string_view name, const void* data, uint32_t size,
                      uint32_t type);
    uint32_t DeleteValue(SettingKey key, std::u16string_view name);
    uint32_t QueryKeyInfo(SettingKey key, uint32_t* subkeyCount, uint32_t* valueCount) const;
    // The name at the index, or the status that ends the enumeration.
    uint32_t SubkeyAt(SettingKey key, uint32_t index, std::u16string& name) const;
    uint32_t ValueAt(SettingKey key, uint32_t index, std::u16string& name,
                     StoredValue& value) const;
    // The status the entry fails with on demand, or 0.
    uint32_t FailureOf(const std::string& entry) const;

  private:
    struct Key {
        std::map<std::u16string, std::unique_ptr<Key>, NoCaseLess> subkeys;
        std::map<std::u16string, StoredValue, NoCaseLess> values;
        bool undeletable = false;
    };
    using Path = std::vector<std::u16string>;

    static Path Split(std::u16string_view path);
    const Key* Find(const Path& path) const;
    Key* Find(const Path& path);
    Key& Create(const Path& path);
    const Path* PathOf(SettingKey key) const;
    // The key behind a handle; null with the status that says why.
    const Key* Resolve(SettingKey key, uint32_t& status) const;
    Key* Resolve(SettingKey key, uint32_t& status);

    mutable std::mutex mutex_;
    Key root_;
    std::map<uintptr_t, Path> handles_;
    uintptr_t nextHandle_ = 1;
    std::map<std::string, uint32_t> failures_;
};

}  // namespace qnd
