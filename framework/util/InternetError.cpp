/*
 * Turns a numeric internet error code into English text. Message() first asks TextForCode() for a
 * fixed text; a null result from there means the code has none, and Message() then builds a text
 * around the number, so a code without an entry still yields something a log can show.
 */
#include "framework/util/InternetError.h"

#include "framework/util/StringFormat.h"

namespace qnd {
namespace {

const char16_t* TextForCode(uint32_t code) {
    switch (code) {
        case kInternetTimeout:
            return u"The operation timed out";
        case kInternetInternalError:
            return u"An internal error occurred";
        case kInternetInvalidUrl:
            return u"The URL is invalid";
        case kInternetNameNotResolved:
            return u"The server name or address could not be resolved";
        case kInternetOperationCancelled:
            return u"The operation was canceled";
        case kInternetItemNotFound:
            return u"The requested item could not be located";
        case kInternetCannotConnect:
            return u"A connection with the server could not be established";
        case kInternetConnectionAborted:
            return u"The connection with the server was terminated abnormally";
        case kInternetInvalidCertificateAuthority:
            return u"The certificate authority is invalid or incorrect";
        case kInternetHeaderNotFound:
            return u"The requested header could not be located";
        case kInternetInvalidServerResponse:
            return u"The server response could not be parsed";
        case kInternetRedirectFailed:
            return u"The redirection failed because either the scheme changed or all attempts "
                   u"made to redirect failed";
        case kInternetSecureChannelError:
            return u"An error occurred in the secure channel support";
        // Null, not an empty text, marks an unlisted code; Message() tests for exactly that. A new
        // enum value without a case here still works but shows only its number.
        default:
            return nullptr;
    }
}

}  // namespace

std::u16string InternetError::Message() const {
    if (const char16_t* text = TextForCode(code_)) {
        return text;
    }
    // The constructor takes any uint32_t, so codes outside the enum arrive here too: 12003, which
    // has no case above, becomes "Internet error 12003".
    std::u16string message;
    FormatStringW(message, u"Internet error %u", code_);
    return message;
}

}  // namespace qnd
