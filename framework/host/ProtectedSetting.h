// A secret setting kept in the settings store only in protected form, as a binary value. No
// state, no lock: callers serialise access to the settings section themselves.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/PersistenceProvider.h"

namespace qnd {

// Reported, with nothing written, when the text could not be protected.
inline constexpr uint32_t kSettingProtectionFailed = 0x20000001;

// Protects the text and stores it as type 3 (the empty text as zero bytes); returns the store's
// status. When protecting fails the stored value stays as it was.
uint32_t WriteProtectedSetting(SettingKey key, const char16_t* name, std::u16string_view text);
// The empty text when the value is missing, not binary, unreadable, damaged or protected with
// another key.
std::u16string ReadProtectedSetting(SettingKey key, const char16_t* name);

}  // namespace qnd
