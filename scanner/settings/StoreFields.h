// Each settings section names its values once, in an exchange function that hands them in order
// to a StoreReader or a StoreWriter, so that load and save cannot drift apart. An open key is
// closed when its scope ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/host/PersistenceProvider.h"
#include "framework/host/SettingAccess.h"

namespace qnd {

class ScopedSettingKey {
  public:
    ScopedSettingKey(SettingKey parent, const char16_t* name, uint32_t create) {
        status_ = PersistenceProvider::OpenKey(parent, name, create, &key_);
        if (status_ != kSettingSuccess) {
            key_ = nullptr;
        }
    }
    ~ScopedSettingKey() { Close(); }
    ScopedSettingKey(const ScopedSettingKey&) = delete;
    ScopedSettingKey& operator=(const ScopedSettingKey&) = delete;

    bool IsOpen() const { return key_ != nullptr; }
    SettingKey Get() const { return key_; }
    // The status of the open, or of the close once closed.
    uint32_t Status() const { return status_; }
    uint32_t Close() {
        if (key_ != nullptr) {
            status_ = PersistenceProvider::CloseKey(key_);
            key_ = nullptr;
        }
        return status_;
    }

  private:
    SettingKey key_ = nullptr;
    uint32_t status_ = kSettingSuccess;
};

template <typename Number>
concept StoreNumber = (std::is_integral_v<Number> || std::is_enum_v<Number>)&&sizeof(Number) == 4;

// A missing value leaves its field as it was.
class StoreReader {
  public:
    explicit StoreReader(SettingKey key) : key_(key) {}

    void Bool(const char16_t* name, bool& field) {
        field = ReadSettingDword(key_, name, field ? 1 : 0) != 0;
    }
    template <StoreNumber Number>
    void Number32(const char16_t* name, Number& field) {
        field = static_cast<Number>(ReadSettingDword(key_, name, static_cast<uint32_t>(field)));
    }
    void Text(const char16_t* name, std::u16string& field) {
        field = ReadSettingString(key_, name, field);
    }

  private:
    SettingKey key_;
};

// A failed write is not reported.
class StoreWriter {
  public:
    explicit StoreWriter(SettingKey key) : key_(key) {}

    void Bool(const char16_t* name, bool field) { WriteSettingDword(key_, name, field ? 1 : 0); }
    template <StoreNumber Number>
    void Number32(const char16_t* name, Number field) {
        WriteSettingDword(key_, name, static_cast<uint32_t>(field));
    }
    void Text(const char16_t* name, const std::u16string& field) {
        WriteSettingString(key_, name, field);
    }

  private:
    SettingKey key_;
};

// The names of the key's subkeys that open the subkey they came from, up to the first status
// that ends the enumeration, which is kept in status.
std::vector<std::u16string> SubkeyNames(SettingKey key, uint32_t& status);

// A subkey name that stands for a number: "%08u" of it, and back (text that is no number gives 0).
std::u16string NumberedKeyName(uint32_t number);
uint32_t NumberOfKeyName(const std::u16string& name);
// True for a name in the form NumberedKeyName gives: eight decimal digits.
bool IsNumberedKeyName(std::u16string_view name);

}  // namespace qnd
