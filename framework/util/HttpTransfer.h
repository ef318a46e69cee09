// One HTTP or HTTPS GET through libcurl, run on the calling thread until it ends or is stopped.
// Only http and https are spoken, also after redirects, which are followed here so that each
// request goes through the proxy of its own scheme; certificates are verified.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qnd {

struct HttpUrl {
    std::string scheme;  // lower case
    std::string host;
    int port = 0;  // the scheme's default when the URL names none
};

// Splits an absolute URL; nothing when it does not parse.
std::optional<HttpUrl> ParseHttpUrl(const std::string& url);

struct HttpRequest {
    std::string url;
    std::string userAgent;
    // "host:port" for the requests to http and to https URLs, chosen anew for the URL of every
    // redirect; empty leaves the proxy to the environment (http_proxy, https_proxy, no_proxy).
    // The credentials go only to a proxy named here.
    std::string httpProxy;
    std::string httpsProxy;
    std::string proxyUser;
    std::string proxyPassword;
    std::vector<std::string> headers;  // "Name: value"
    // The exchange fails when nothing arrives for this long.
    long receiveTimeoutMs = 120000;
};

class HttpTransfer {
  public:
    // Called once, when the final response's head has arrived, before any of its body; false
    // ends the exchange without reading the body.
    using HeadHandler = std::function<bool()>;
    using BodySink = std::function<void(const char* data, size_t size)>;
    enum class Outcome { Finished, Declined, Stopped };

    // Raises InternetError when the request cannot be set up.
    explicit HttpTransfer(const HttpRequest& request);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Runs the exchange. stop is looked at whenever Wake() is called and at least once a second.
    // A failed exchange raises InternetError; what the handlers raise passes through.
    Outcome Run(const HeadHandler& onHead, const BodySink& onBody, const std::atomic<bool>& stop);
    // May be called from any thread while the transfer exists.
    void Wake();

    // About the final response.
    long Status() const;
    std::optional<uint64_t> ContentLength() const;
    std::optional<time_t> LastModified() const;
    std::optional<std::string> Header(const char* name) const;
    // libcurl's own description of the last failure, for traces.
    std::string FailureDetail() const { return errorBuffer_; }

  private:
    static size_t WriteCallback(char* data, size_t size, size_t count, void* self);
    bool AimAt(const std::string& url);
    // False when stopped.
    bool Perform(const std::atomic<bool>& stop);
    // True once the head of a redirect has arrived, while its body still may come.
    bool IsRedirect() const;
    // The URL the current response sends the request on to, known once the response has ended;
    // nothing when it is no redirect.
    std::optional<std::string> RedirectTarget() const;
    bool PassHead();

    HttpRequest request_;
    CURL* easy_ = nullptr;
    CURLM* multi_ = nullptr;
    curl_slist* headerList_ = nullptr;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
    const HeadHandler* onHead_ = nullptr;
    const BodySink* onBody_ = nullptr;
    bool headPassed_ = false;
    bool declined_ = false;
    std::exception_ptr handlerFailure_;
};

}  // namespace qnd
