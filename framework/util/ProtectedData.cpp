#include "framework/util/ProtectedData.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <limits>
#include <memory>

#include "framework/util/ProtectionKey.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

constexpr uint8_t kVersion = 1;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr size_t kOverhead = 1 + kNonceSize + kTagSize;
// The cipher calls take lengths as int, so a whole protected value, overhead of 29 bytes included,
// has to fit in one.
constexpr size_t kLargestPlain = std::numeric_limits<int>::max() - kOverhead;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Wipes the key when it goes out of scope.
struct ScopedKey {
    ProtectionKey bytes;
    ~ScopedKey() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Lays out all parts in one buffer: for 10 plain bytes it is 39 long, with the version at 0, the
// nonce at 1 to 12, the cipher text at 13 to 22 and the tag at 23 to 38. The nonce is drawn anew
// for each call, because GCM must not see the same nonce twice under one key; equal inputs
// therefore give different outputs.
bool Seal(const ProtectionKey& key, std::span<const uint8_t> plain, std::vector<uint8_t>& out) {
    out.assign(kOverhead + plain.size(), 0);
    out[0] = kVersion;
    uint8_t* nonce = &out[1];
    uint8_t* cipherText = nonce + kNonceSize;
    uint8_t* tag = cipherText + plain.size();
    const CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    // The order is fixed by GCM: the version byte goes in first, with a null output, as data that
    // is authenticated but not encrypted, and the tag exists only after the final step.
    return context && RAND_bytes(nonce, kNonceSize) == 1 &&
           EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
           EVP_EncryptUpdate(context.get(), nullptr, &length, &out[0], 1) == 1 &&
           EVP_EncryptUpdate(context.get(), cipherText, &length, plain.data(),
                             static_cast<int>(plain.size())) == 1 &&
           EVP_EncryptFinal_ex(context.get(), cipherText + length, &length) == 1 &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, tag) == 1;
}

// Needs at least 29 bytes of input, which the caller checks. The plain bytes are written before
// the tag is verified in the final step, so they must be thrown away when this returns false.
bool Open(const ProtectionKey& key, std::span<const uint8_t> in, std::vector<uint8_t>& plain) {
    const uint8_t* nonce = &in[1];
    const uint8_t* cipherText = nonce + kNonceSize;
    const size_t cipherSize = in.size() - kOverhead;
    const uint8_t* tag = cipherText + cipherSize;
    plain.assign(cipherSize, 0);
    const CipherContext context(EVP_CIPHER_CTX_new());
    int length = 0;
    return context &&
           EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
           EVP_DecryptUpdate(context.get(), nullptr, &length, &in[0], 1) == 1 &&
           EVP_DecryptUpdate(context.get(), plain.data(), &length, cipherText,
                             static_cast<int>(cipherSize)) == 1 &&
           EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagSize,
                               const_cast<uint8_t*>(tag)) == 1 &&
           EVP_DecryptFinal_ex(context.get(), plain.data() + length, &length) == 1;
}

void Wipe(std::vector<uint8_t>& bytes) {
    // Clearing the vector alone would leave the bytes in its memory, and afterwards the size would
    // be gone.
    OPENSSL_cleanse(bytes.data(), bytes.size());
    bytes.clear();
}

}  // namespace

bool ProtectBytes(std::span<const uint8_t> plain, std::vector<uint8_t>& protectedBytes) {
    protectedBytes.clear();
    if (plain.empty()) {
        return true;
    }
    ScopedKey key;
    if (plain.size() > kLargestPlain || !LoadOrCreateProtectionKey(key.bytes) ||
        !Seal(key.bytes, plain, protectedBytes)) {
        protectedBytes.clear();
        return false;
    }
    return true;
}

bool UnprotectBytes(std::span<const uint8_t> protectedBytes, std::vector<uint8_t>& plain) {
    plain.clear();
    if (protectedBytes.empty()) {
        return true;
    }
    ScopedKey key;
    // The order matters: the length test comes first, so that the subtraction cannot wrap and the
    // version byte exists, and the key file is read only for a value of the right form.
    if (protectedBytes.size() < kOverhead || protectedBytes.size() - kOverhead > kLargestPlain ||
        protectedBytes[0] != kVersion || !LoadProtectionKey(key.bytes) ||
        !Open(key.bytes, protectedBytes, plain)) {
        Wipe(plain);
        return false;
    }
    return true;
}

bool ProtectSettingText(std::u16string_view text, std::vector<uint8_t>& protectedBytes) {
    std::string utf8 = WideToUtf8(text);
    const bool done = ProtectBytes(
        std::span(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()), protectedBytes);
    // Done whether or not protecting worked, since the UTF-8 copy holds the secret either way.
    OPENSSL_cleanse(utf8.data(), utf8.size());
    return done;
}

std::u16string UnprotectSettingText(std::span<const uint8_t> protectedBytes) {
    std::vector<uint8_t> plain;
    if (!UnprotectBytes(protectedBytes, plain)) {
        return {};
    }
    // Read to its first zero like every other settings text, so that a console, whose link
    // carries texts only that far, sees and saves back the text the component holds.
    std::string_view utf8(reinterpret_cast<const char*>(plain.data()), plain.size());
    std::u16string text = Utf8ToWide(utf8.substr(0, utf8.find('\0')));
    Wipe(plain);
    return text;
}

}  // namespace qnd
