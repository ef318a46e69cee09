// MD5 (RFC 1321) in its start, add and finish form, and HMAC-MD5 (RFC 2104).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace qnd {

// The running state of one digest. It must be started with Md5Init before use and again
// after Md5Final, which clears it; adding to a context that is not started does nothing.
class Md5Context {
  public:
    Md5Context();
    ~Md5Context();
    Md5Context(const Md5Context&) = delete;
    Md5Context& operator=(const Md5Context&) = delete;

  private:
    friend void Md5Init(Md5Context& context);
    friend void Md5Update(Md5Context& context, const void* bytes, uint32_t count);
    friend bool Md5Final(uint8_t (&digest)[16], Md5Context& context);
    struct State;
    std::unique_ptr<State> state_;
};

void Md5Init(Md5Context& context);
void Md5Update(Md5Context& context, const void* bytes, uint32_t count);
// Writes the digest and clears the context; false, with all zeros written, for a context that
// was not started or whose digest failed on the way.
bool Md5Final(uint8_t (&digest)[16], Md5Context& context);

// A key longer than the 64-byte block is first replaced by its MD5 digest. Returns 0.
int HmacMd5(const void* text, size_t textLength, const void* key, size_t keyLength,
            uint8_t (&digest)[16]);

}  // namespace qnd
