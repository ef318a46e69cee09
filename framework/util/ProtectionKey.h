// The key that protects secret settings: 32 random bytes in a file that only the account the
// component runs under may read, in a folder that only it may enter.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qnd {

using ProtectionKey = std::array<uint8_t, 32>;

// The key file's path; by default $QND_PROTECTION_KEY_FILE, else ".quendal/protection.key" in
// the account's home folder.
std::string GetProtectionKeyFile();
// An empty path restores the default.
void SetProtectionKeyFile(std::string path);

// False when the file is missing, is not exactly a key, or it or its folder is owned by another
// account or open to group or others.
bool LoadProtectionKey(ProtectionKey& key);
// The same, but a missing folder (mode 0700) or key file (mode 0600) is made first.
bool LoadOrCreateProtectionKey(ProtectionKey& key);

}  // namespace qnd
