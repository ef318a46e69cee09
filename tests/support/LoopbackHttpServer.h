// A small HTTP/1.1 server on 127.0.0.1 for tests: it serves scripted responses, one request per
// connection, and records every request it saw. It can honour byte ranges, cut a body short,
// stall in the middle of a body, and act as a proxy that demands Basic credentials.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace qnd {

struct ScriptedResponse {
    int status = 200;
    std::string body;
    // Sent as given, after the status line; Content-Length is added unless sendContentLength is
    // off.
    std::vector<std::pair<std::string, std::string>> headers;
    bool sendContentLength = true;
    // Answer "Range: bytes=N-" with 206 and that slice, or with 416 when N is at or past the end,
    // unless an If-Range does not match the response's Last-Modified header.
    bool honourRange = false;
    // Send only this many body bytes and close the connection.
    std::optional<size_t> cutBodyAt;
    // Send this many body bytes and then wait until the client goes away or the server stops.
    std::optional<size_t> stallAfter;
};

struct RecordedRequest {
    std::string method;
    std::string target;  // as sent: a path, or an absolute URL when sent to a proxy
    std::map<std::string, std::string> headers;  // names in lower case

    // The header's value, empty when the request had none.
    std::string Header(const std::string& lowerCaseName) const;
};

class LoopbackHttpServer {
  public:
    LoopbackHttpServer();  // listens on an ephemeral port at once
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path) const;

    // The answer for a path; a request for a path without one gets 404. In proxy mode an absolute
    // target is looked up by its path.
    void SetResponse(const std::string& path, ScriptedResponse response);
    // Answers in turn; the last one answers every further request.
    void SetResponses(const std::string& path, std::vector<ScriptedResponse> responses);
    // Act as a proxy: requests must carry "Proxy-Authorization: Basic" with these credentials,
    // else they get 407 with a Basic challenge.
    void RequireProxyCredentials(const std::string& user, const std::string& password);

    std::vector<RecordedRequest> Requests() const;
    // Waits until at least count requests were recorded; false after the time-out.
    bool WaitForRequests(size_t count, int timeoutMs) const;

  private:
    void AcceptLoop();
    void Serve(int socket);
    ScriptedResponse Answer(const RecordedRequest& request);
    void SendResponse(int socket, const RecordedRequest& request, const ScriptedResponse& response);
    void Stall(int socket);

    int listener_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, std::vector<ScriptedResponse>> responses_;
    std::optional<std::string> proxyAuthorization_;
    std::vector<RecordedRequest> requests_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace qnd
