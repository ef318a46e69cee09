/*
 * Computes MD5 and HMAC-MD5 through OpenSSL. The digest functions share one flag in the context,
 * started: Md5Init() sets it, a failing step clears it, and Md5Final() reports the outcome, so
 * callers need to check only the last call.
 */
#include "framework/util/Md5.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace qnd {

struct Md5Context::State {
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> digest{EVP_MD_CTX_new()};
    bool started = false;
};

Md5Context::Md5Context() : state_(std::make_unique<State>()) {}
Md5Context::~Md5Context() = default;

void Md5Init(Md5Context& context) {
    auto& state = *context.state_;
    // The flag stays false when OpenSSL could not allocate the digest context, which turns the
    // later calls into no-ops or a false result.
    state.started =
        state.digest != nullptr && EVP_DigestInit_ex(state.digest.get(), EVP_md5(), nullptr) == 1;
}

void Md5Update(Md5Context& context, const void* bytes, uint32_t count) {
    auto& state = *context.state_;
    if (state.started && count > 0) {
        // One failed update clears the flag for good: later updates are skipped and Md5Final()
        // returns false with zeros.
        state.started = EVP_DigestUpdate(state.digest.get(), bytes, count) == 1;
    }
}

bool Md5Final(uint8_t (&digest)[16], Md5Context& context) {
    auto& state = *context.state_;
    bool finished = false;
    if (state.started) {
        finished = EVP_DigestFinal_ex(state.digest.get(), digest, nullptr) == 1;
        // The reset drops the digest's state but keeps the allocation, so Md5Init() can start the
        // same context again.
        EVP_MD_CTX_reset(state.digest.get());
    }
    if (!finished) {
        std::fill(std::begin(digest), std::end(digest), uint8_t{0});
    }
    state.started = false;
    return finished;
}

int HmacMd5(const void* text, size_t textLength, const void* key, size_t keyLength,
            uint8_t (&digest)[16]) {
    static const unsigned char kNoBytes = 0;
    std::fill(std::begin(digest), std::end(digest), uint8_t{0});
    // An empty key or text is replaced by a pointer to a real byte with length 0, so the caller
    // may pass null for either one.
    HMAC(EVP_md5(), keyLength > 0 ? key : &kNoBytes, static_cast<int>(keyLength),
         textLength > 0 ? static_cast<const unsigned char*>(text) : &kNoBytes, textLength, digest,
         nullptr);
    return 0;
}

}  // namespace qnd
