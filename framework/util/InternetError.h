// Download failures carried as the numeric internet error codes of the Windows download stack,
// so that callers and logs see the same codes and texts on every platform.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace qnd {

enum InternetErrorCode : uint32_t {
    kInternetTimeout = 12002,
    kInternetInternalError = 12004,
    kInternetInvalidUrl = 12005,
    kInternetNameNotResolved = 12007,
    kInternetOperationCancelled = 12017,
    kInternetItemNotFound = 12028,
    kInternetCannotConnect = 12029,
    kInternetConnectionAborted = 12030,
    kInternetInvalidCertificateAuthority = 12045,
    kInternetHeaderNotFound = 12150,
    kInternetInvalidServerResponse = 12152,
    kInternetRedirectFailed = 12156,
    kInternetSecureChannelError = 12157,
};

class InternetError : public std::exception {
  public:
    explicit InternetError(uint32_t code, uint32_t context = 1) : code_(code), context_(context) {}

    uint32_t Code() const { return code_; }
    uint32_t Context() const { return context_; }
    // The readable text for the code.
    std::u16string Message() const;
    const char* what() const noexcept override { return "internet error"; }

  private:
    uint32_t code_;
    uint32_t context_;
};

}  // namespace qnd
