// Reading and writing single registry values with defaults, and whole key trees. Narrow names
// and texts are UTF-8; texts are stored as UTF-16 whichever form writes them, except in the
// binary-string form, which keeps the caller's bytes. Nothing raises.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Registry.h"

namespace qnd {

// The value read, whatever its kind; the default when it is missing or of another size.
// Strings are cut at their first zero; "%SystemRoot%" is expanded in expandable strings.
std::string RegReadStringA(RegistryKey key, std::string_view name, std::string_view fallback);
std::u16string RegReadStringW(RegistryKey key, std::u16string_view name,
                              std::u16string_view fallback);
uint32_t RegReadDwordA(RegistryKey key, std::string_view name, uint32_t fallback);
uint32_t RegReadDwordW(RegistryKey key, std::u16string_view name, uint32_t fallback);
double RegReadDoubleA(RegistryKey key, std::string_view name, double fallback);
double RegReadDoubleW(RegistryKey key, std::u16string_view name, double fallback);
int64_t RegReadInt64A(RegistryKey key, std::string_view name, int64_t fallback);
int64_t RegReadInt64W(RegistryKey key, std::u16string_view name, int64_t fallback);
bool RegValueExistsA(RegistryKey key, std::string_view name);
bool RegValueExistsW(RegistryKey key, std::u16string_view name);
bool RegKeyExistsA(RegistryKey key, std::string_view subkey);
bool RegKeyExistsW(RegistryKey key, std::u16string_view subkey);

// True when the value was stored.
bool RegWriteStringA(RegistryKey key, std::string_view name, std::string_view text);
bool RegWriteStringW(RegistryKey key, std::u16string_view name, std::u16string_view text);
bool RegWriteStringBinaryA(RegistryKey key, std::string_view name, std::string_view text);
bool RegWriteStringBinaryW(RegistryKey key, std::u16string_view name, std::u16string_view text);
bool RegWriteDwordA(RegistryKey key, std::string_view name, uint32_t number);
bool RegWriteDwordW(RegistryKey key, std::u16string_view name, uint32_t number);
bool RegWriteDoubleA(RegistryKey key, std::string_view name, double number);
bool RegWriteDoubleW(RegistryKey key, std::u16string_view name, double number);
bool RegWriteInt64A(RegistryKey key, std::string_view name, int64_t number);
bool RegWriteInt64W(RegistryKey key, std::u16string_view name, int64_t number);

// Deletes the subkey with everything below it; the status of deleting the subkey itself.
int32_t RegDeleteKeyTreeA(RegistryKey key, std::string_view subkey);
int32_t RegDeleteKeyTreeW(RegistryKey key, std::u16string_view subkey);
// Copies every value and subkey; with removeSource the source tree is deleted afterwards.
// 1 when the source opened and the target could be created, else 0.
int RegCopyKeyTreeA(RegistryKey sourceKey, std::string_view sourcePath, RegistryKey targetKey,
                    std::string_view targetPath, bool removeSource);
int RegCopyKeyTreeW(RegistryKey sourceKey, std::u16string_view sourcePath, RegistryKey targetKey,
                    std::u16string_view targetPath, bool removeSource);

// Replaces every "%SystemRoot%" by the Windows folder (empty when there is none).
void ExpandSystemRootA(std::string& text);
void ExpandSystemRootW(std::u16string& text);

}  // namespace qnd
