// Protecting secret settings so that they never reach the settings store in the clear.
// A protected value is: version byte 1, a 12-byte nonce, the AES-256-GCM cipher text and its
// 16-byte tag; the version byte is authenticated too. The key is the account's protection key.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qnd {

// Nothing protects to nothing without touching the key; the key is made on first use.
// On failure the result is false and the output empty.
bool ProtectBytes(std::span<const uint8_t> plain, std::vector<uint8_t>& protectedBytes);
// False and empty output for a damaged value, one made with another key, or no key.
bool UnprotectBytes(std::span<const uint8_t> protectedBytes, std::vector<uint8_t>& plain);

// The text is protected in its UTF-8 form.
bool ProtectSettingText(std::u16string_view text, std::vector<uint8_t>& protectedBytes);
// The text up to its first zero; empty when the value cannot be unprotected.
std::u16string UnprotectSettingText(std::span<const uint8_t> protectedBytes);

}  // namespace qnd
