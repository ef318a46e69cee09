/*
 * Keeps a secret text in the settings store as protected bytes. Writing protects first and then
 * stores; reading fetches the raw bytes, checks them and only then unprotects them. A failed read
 * gives the empty text, so callers cannot tell it from a stored empty one.
 */
#include "framework/host/ProtectedSetting.h"

#include <vector>

#include "framework/util/ProtectedData.h"

namespace qnd {
namespace {

// Most values fit the first buffer, so they take one call to the host.
constexpr uint32_t kFirstBufferBytes = 4096;
// The limit is exclusive: a value needing 0x1FFFF bytes is still fetched, one needing 0x20000 is
// not.
constexpr uint32_t kTooLargeBytes = 0x20000;

bool ReadBinaryValue(SettingKey key, const char16_t* name, std::vector<uint8_t>& bytes) {
    bytes.assign(kFirstBufferBytes, 0);
    uint32_t size = kFirstBufferBytes;
    uint32_t type = 0;
    uint32_t status = PersistenceProvider::QueryValue(key, name, bytes.data(), &size, &type);
    // There is one retry only. If the value grows again in between, the second status is not
    // success and the read fails.
    if (status == kSettingMoreData && size < kTooLargeBytes) {
        bytes.assign(size, 0);
        status = PersistenceProvider::QueryValue(key, name, bytes.data(), &size, &type);
    }
    // A reported size beyond the buffer is refused, since the resize below would otherwise add
    // zero bytes that were never read.
    if (status != kSettingSuccess || type != kSettingTypeBinary || size > bytes.size()) {
        return false;
    }
    // Cuts the buffer to the value: a 100-byte value leaves 100 of the 4096 bytes.
    bytes.resize(size);
    return true;
}

}  // namespace

uint32_t WriteProtectedSetting(SettingKey key, const char16_t* name, std::u16string_view text) {
    std::vector<uint8_t> bytes;
    if (!ProtectSettingText(text, bytes)) {
        return kSettingProtectionFailed;
    }
    return PersistenceProvider::SetValue(key, name, bytes.data(),
                                         static_cast<uint32_t>(bytes.size()), kSettingTypeBinary);
}

std::u16string ReadProtectedSetting(SettingKey key, const char16_t* name) {
    std::vector<uint8_t> bytes;
    return ReadBinaryValue(key, name, bytes) ? UnprotectSettingText(bytes) : std::u16string();
}

}  // namespace qnd
