#include "framework/util/HttpTransfer.h"

#include <mutex>

#include "framework/util/InternetError.h"

namespace qnd {
namespace {

// Ten redirects are followed, so at most eleven requests are made; the eleventh redirect answer
// throws.
constexpr long kMaxRedirects = 10;
// The longest wait before the stop flag is looked at again when nobody calls Wake.
constexpr int kStopPollMs = 1000;

void InitialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A part of a parsed URL; empty when it is missing.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned int flags) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) {
        return {};
    }
    // The text belongs to libcurl's allocator, so it is copied and released with curl_free.
    std::string value(text);
    curl_free(text);
    return value;
}

// A write error needs no case of its own: when WriteCallback causes one, Run has already rethrown
// the handler's exception or returned Declined before it asks for a code.
uint32_t ErrorCodeFor(CURLcode result) {
    switch (result) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
            return kInternetInvalidUrl;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return kInternetNameNotResolved;
        case CURLE_COULDNT_CONNECT:
            return kInternetCannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return kInternetTimeout;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR:
        case CURLE_GOT_NOTHING:
            return kInternetConnectionAborted;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
            return kInternetInvalidCertificateAuthority;
        case CURLE_SSL_CONNECT_ERROR:
            return kInternetSecureChannelError;
        case CURLE_WEIRD_SERVER_REPLY:
            return kInternetInvalidServerResponse;
        case CURLE_ABORTED_BY_CALLBACK:
            return kInternetOperationCancelled;
        default:
            return kInternetInternalError;
    }
}

}  // namespace

std::optional<HttpUrl> ParseHttpUrl(const std::string& url) {
    CURLU* handle = curl_url();
    if (handle == nullptr) {
        return std::nullopt;
    }
    std::optional<HttpUrl> parts;
    // The flag lets schemes that libcurl does not support parse too, so callers must check the
    // scheme themselves. A URL without a scheme fails.
    if (curl_url_set(handle, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        parts.emplace();
        parts->scheme = UrlPart(handle, CURLUPART_SCHEME, 0);
        parts->host = UrlPart(handle, CURLUPART_HOST, 0);
        // The flag supplies the scheme's default when the URL names no port, 443 for https; a
        // scheme without a known default ends up with 0.
        const std::string port = UrlPart(handle, CURLUPART_PORT, CURLU_DEFAULT_PORT);
        parts->port = port.empty() ? 0 : std::stoi(port);
    }
    curl_url_cleanup(handle);
    return parts;
}

HttpTransfer::HttpTransfer(const HttpRequest& request) : request_(request) {
    InitialiseCurlOnce();
    easy_ = curl_easy_init();
    multi_ = curl_multi_init();
    if (easy_ == nullptr || multi_ == nullptr) {
        throw InternetError(kInternetInternalError);
    }
    for (const std::string& header : request.headers) {
        curl_slist* extended = curl_slist_append(headerList_, header.c_str());
        // On failure curl_slist_append returns null and leaves the old list intact, so the result
        // is checked before it replaces the head.
        if (extended == nullptr) {
            throw InternetError(kInternetInternalError);
        }
        headerList_ = extended;
    }
    // The low-speed limit of one byte per interval is libcurl's form of a receive time-out.
    const long receiveTimeoutSeconds = (request.receiveTimeoutMs + 999) / 1000;
    // The time-out is rounded up to whole seconds: 1500 ms gives 2, while 0 stays 0 and turns the
    // limit off. FILETIME is needed for LastModified, and NOSIGNAL keeps libcurl from using
    // signals in a threaded program. libcurl does not copy the header list, the error buffer or
    // this pointer, so they must stay in place while the handle is in use. Redirect following is
    // left off, which is its default, because Run does it.
    const bool ok =
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_FILETIME, 1L) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_LIMIT, 1L) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_LOW_SPEED_TIME, receiveTimeoutSeconds) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, request.userAgent.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WriteCallback) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK && AimAt(request.url);
    if (!ok || curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
        throw InternetError(kInternetInternalError);
    }
}

// Sets the URL and the proxy named for its scheme; a named proxy carries the request whatever
// no_proxy says.
bool HttpTransfer::AimAt(const std::string& url) {
    const std::optional<HttpUrl> parts = ParseHttpUrl(url);
    // A URL that does not parse gets the HTTP proxy here; libcurl reports the bad URL when the
    // transfer runs.
    const std::string& proxy =
        parts && parts->scheme == "https" ? request_.httpsProxy : request_.httpProxy;
    const char* named = proxy.empty() ? nullptr : proxy.c_str();
    const bool credentials = named != nullptr && !request_.proxyUser.empty();
    // All options are set on each call, with null where nothing applies, so a redirect from https
    // to http does not keep the earlier proxy or its credentials. A null proxy lets libcurl fall
    // back on the proxy environment variables.
    return curl_easy_setopt(easy_, CURLOPT_URL, url.c_str()) == CURLE_OK &&
           curl_easy_setopt(easy_, CURLOPT_PROXY, named) == CURLE_OK &&
           curl_easy_setopt(easy_, CURLOPT_NOPROXY, named != nullptr ? "" : nullptr) == CURLE_OK &&
           curl_easy_setopt(easy_, CURLOPT_PROXYUSERNAME,
                            credentials ? request_.proxyUser.c_str() : nullptr) == CURLE_OK &&
           curl_easy_setopt(easy_, CURLOPT_PROXYPASSWORD,
                            credentials ? request_.proxyPassword.c_str() : nullptr) == CURLE_OK &&
           curl_easy_setopt(easy_, CURLOPT_PROXYAUTH, CURLAUTH_ANY) == CURLE_OK;
}

HttpTransfer::~HttpTransfer() {
    // The easy handle must leave the multi handle before either is destroyed. The header list goes
    // last because the easy handle refers to it.
    if (multi_ != nullptr && easy_ != nullptr) {
        curl_multi_remove_handle(multi_, easy_);
    }
    curl_easy_cleanup(easy_);
    curl_multi_cleanup(multi_);
    curl_slist_free_all(headerList_);
}

HttpTransfer::Outcome HttpTransfer::Run(const HeadHandler& onHead, const BodySink& onBody,
                                        const std::atomic<bool>& stop) {
    // Just the addresses are kept, so both handlers must live until Run returns.
    onHead_ = &onHead;
    onBody_ = &onBody;
    for (long redirects = 0;; ++redirects) {
        if (!Perform(stop)) {
            return Outcome::Stopped;
        }
        // Checked before libcurl's result: a handler that threw or declined also makes the
        // transfer fail with a write error, which would hide the real cause.
        if (handlerFailure_) {
            std::rethrow_exception(handlerFailure_);
        }
        if (declined_) {
            return Outcome::Declined;
        }
        int pending = 0;
        // The message must be fetched before the handle is removed, as removal discards it. If
        // there is none, the transfer counts as a broken connection.
        const CURLMsg* message = curl_multi_info_read(multi_, &pending);
        const CURLcode result = message != nullptr ? message->data.result : CURLE_RECV_ERROR;
        if (result != CURLE_OK) {
            throw InternetError(ErrorCodeFor(result));
        }
        const std::optional<std::string> next = RedirectTarget();
        if (!next) {
            break;
        }
        const std::optional<HttpUrl> parts = ParseHttpUrl(*next);
        // The scheme is checked here because ParseHttpUrl also accepts others.
        if (redirects == kMaxRedirects || !parts ||
            (parts->scheme != "http" && parts->scheme != "https")) {
            throw InternetError(kInternetRedirectFailed);
        }
        // A finished handle starts again only after being removed and added back; the new URL and
        // proxy are set in between.
        if (curl_multi_remove_handle(multi_, easy_) != CURLM_OK || !AimAt(*next) ||
            curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
            throw InternetError(kInternetInternalError);
        }
    }
    // A response without a body reaches the head handler only here.
    if (!headPassed_ && !PassHead()) {
        // PassHead also returns false when the handler threw, so the exception is looked for
        // before the answer is taken as a refusal.
        if (handlerFailure_) {
            std::rethrow_exception(handlerFailure_);
        }
        return Outcome::Declined;
    }
    return Outcome::Finished;
}

// Drives the transfer to its end, or returns false once stop is seen. True means just that it
// ended: success or failure is in the message that Run reads next.
bool HttpTransfer::Perform(const std::atomic<bool>& stop) {
    int running = 1;
    while (running != 0) {
        if (stop) {
            return false;
        }
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            throw InternetError(kInternetInternalError);
        }
        // Sleeps until there is socket activity, a Wake call or the time limit; after the last
        // step it is skipped, so completion is not delayed.
        if (running != 0 && curl_multi_poll(multi_, nullptr, 0, kStopPollMs, nullptr) != CURLM_OK) {
            throw InternetError(kInternetInternalError);
        }
    }
    return true;
}

bool HttpTransfer::IsRedirect() const {
    const long status = Status();
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) &&
           Header("Location").has_value();
}

std::optional<std::string> HttpTransfer::RedirectTarget() const {
    char* url = nullptr;
    if (!IsRedirect() || curl_easy_getinfo(easy_, CURLINFO_REDIRECT_URL, &url) != CURLE_OK ||
        url == nullptr) {
        return std::nullopt;
    }
    return std::string(url);
}

void HttpTransfer::Wake() {
    // May be called from another thread. Set the stop flag first, or the woken loop finds it clear
    // and goes on waiting. A wake-up sent before the poll starts is not lost: the next poll
    // returns at once.
    curl_multi_wakeup(multi_);
}

long HttpTransfer::Status() const {
    // Stays 0 while no response has been received.
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::optional<uint64_t> HttpTransfer::ContentLength() const {
    curl_off_t length = -1;
    // libcurl reports an unknown length as -1, which is kept apart from a true length of 0.
    if (curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK ||
        length < 0) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(length);
}

// libcurl gives -1 for a missing or unreadable date; earlier dates than 1970 are negative.
std::optional<time_t> HttpTransfer::LastModified() const {
    curl_off_t time = -1;
    if (curl_easy_getinfo(easy_, CURLINFO_FILETIME_T, &time) != CURLE_OK || time == -1) {
        return std::nullopt;
    }
    return static_cast<time_t>(time);
}

std::optional<std::string> HttpTransfer::Header(const char* name) const {
    curl_header* header = nullptr;
    // Takes the first header of that name in the latest response, so earlier redirect answers are
    // not searched; trailers and CONNECT headers are left out. The value is copied because libcurl
    // owns the structure.
    if (curl_easy_header(easy_, name, 0, CURLH_HEADER, -1, &header) != CURLHE_OK) {
        return std::nullopt;
    }
    return std::string(header->value);
}

size_t HttpTransfer::WriteCallback(char* data, size_t size, size_t count, void* self) {
    auto* transfer = static_cast<HttpTransfer*>(self);
    const size_t bytes = size * count;
    if (transfer->IsRedirect()) {
        return bytes;  // the body of a redirect is not the file
    }
    if (!transfer->headPassed_ && !transfer->PassHead()) {
        return CURL_WRITEFUNC_ERROR;
    }
    try {
        (*transfer->onBody_)(data, bytes);
    } catch (...) {
        transfer->handlerFailure_ = std::current_exception();
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

bool HttpTransfer::PassHead() {
    // Set before the call, so the handler is not asked a second time even if it throws.
    headPassed_ = true;
    try {
        declined_ = !(*onHead_)();
    } catch (...) {
        handlerFailure_ = std::current_exception();
    }
    return !declined_ && !handlerFailure_;
}

}  // namespace qnd
