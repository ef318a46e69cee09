#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace qnd {
namespace {

// The longest a thread sits in poll before it looks at the stop flag again, so an idle socket
// cannot hold up the destructor for long.
constexpr int kPollSliceMs = 20;
// Tested before a read, so a head can run over by one buffer less a byte: 65535 + 4096 = 69631.
constexpr size_t kMaxRequestHead = 64 * 1024;

std::string Lower(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for the negative values a plain
    // char can have.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    // For "  a b\t" the first kept character is at 2 and the last at 4, which gives 4 - 2 + 1 = 3
    // characters, "a b".
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Base64(const std::string& text) {
    // Four characters for each three bytes begun, plus the zero that EVP_EncodeBlock appends. Five
    // bytes need 4 * 2 + 1 = 9; the call returns 8, and the resize drops the zero.
    std::string encoded(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                        reinterpret_cast<const unsigned char*>(text.data()), text.size());
    encoded.resize(length);
    return encoded;
}

const char* ReasonPhrase(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 404:
            return "Not Found";
        case 407:
            return "Proxy Authentication Required";
        default:
            return "Scripted";
    }
}

// Reads the request head (up to the empty line); empty when the peer closed first.
std::string ReadRequestHead(int socket, const std::atomic<bool>& stopping) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxRequestHead) {
        pollfd ready{socket, POLLIN, 0};
        if (stopping || poll(&ready, 1, kPollSliceMs) < 0) {
            return {};
        }
        // The slice passed without data, so go round and look at the stop flag again. Going on to
        // recv here would block.
        if (ready.revents == 0) {
            continue;
        }
        const ssize_t count = recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0) {
            return {};
        }
        head.append(buffer, static_cast<size_t>(count));
        if (!std::isupper(static_cast<unsigned char>(head[0]))) {
            return {};  // not HTTP (a TLS handshake, say): hang up
        }
    }
    return head;
}

RecordedRequest ParseRequestHead(const std::string& head) {
    RecordedRequest request;
    size_t lineStart = 0;
    bool firstLine = true;
    while (lineStart < head.size()) {
        const size_t lineEnd = head.find("\r\n", lineStart);
        // The empty line ends the headers. Bytes of a request body that arrived in the same read
        // lie behind it and are ignored.
        if (lineEnd == std::string::npos || lineEnd == lineStart) {
            break;
        }
        const std::string line = head.substr(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 2;
        if (firstLine) {
            firstLine = false;
            const size_t space = line.find(' ');
            const size_t secondSpace = line.find(' ', space + 1);
            request.method = line.substr(0, space);
            // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is the 6 - 3 - 1 = 2
            // characters from 4 on, "/a".
            request.target = line.substr(space + 1, secondSpace - space - 1);
            continue;
        }
        const size_t colon = line.find(':');
        if (colon != std::string::npos) {
            request.headers[Lower(line.substr(0, colon))] = Trim(line.substr(colon + 1));
        }
    }
    return request;
}

// The path of an absolute-form target ("http://host:port/path"), or the target itself.
std::string TargetPath(const std::string& target) {
    const size_t scheme = target.find("://");
    if (scheme == std::string::npos) {
        return target;
    }
    const size_t path = target.find('/', scheme + 3);
    return path == std::string::npos ? "/" : target.substr(path);
}

const std::string* FindHeader(const ScriptedResponse& response, const std::string& name) {
    // The first header of that name wins. The pointer leads into the response and is valid only
    // until its header list changes.
    for (const auto& [headerName, value] : response.headers) {
        if (Lower(headerName) == Lower(name)) {
            return &value;
        }
    }
    return nullptr;
}

// Turns a full answer into the slice a "Range: bytes=N-" asks for, when the script allows it.
ScriptedResponse ApplyRange(const RecordedRequest& request, ScriptedResponse response) {
    const std::string range = request.Header("range");
    if (!response.honourRange || response.status != 200 || range.rfind("bytes=", 0) != 0) {
        return response;
    }
    const std::string ifRange = request.Header("if-range");
    const std::string* lastModified = FindHeader(response, "Last-Modified");
    // If-Range names the version the client already has part of. When Last-Modified is missing or
    // differs, the whole body goes out with status 200, so the client does not join pieces of two
    // versions.
    if (!ifRange.empty() && (lastModified == nullptr || *lastModified != ifRange)) {
        return response;
    }
    // stoull stops at the dash, so "bytes=4-" gives 4.
    const size_t first = std::stoull(range.substr(6));
    const size_t total = response.body.size();
    if (first >= total) {
        response.status = 416;
        response.body = "Range Not Satisfiable";
        response.headers.emplace_back("Content-Range", "bytes */" + std::to_string(total));
        return response;
    }
    response.status = 206;
    response.body = response.body.substr(first);
    // With 10 bytes and a start at 4, six bytes remain and the header reads "bytes 4-9/10"; the
    // end is inclusive, hence the minus one.
    response.headers.emplace_back("Content-Range", "bytes " + std::to_string(first) + "-" +
                                                       std::to_string(total - 1) + "/" +
                                                       std::to_string(total));
    return response;
}

bool SendAll(int socket, const char* data, size_t size) {
    while (size > 0) {
        // send may take fewer bytes than offered, so the loop goes on with the rest. MSG_NOSIGNAL
        // turns a closed peer into an error return; otherwise SIGPIPE would by default end the
        // whole test process.
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            return false;
        }
        data += sent;
        size -= static_cast<size_t>(sent);
    }
    return true;
}

}  // namespace

// An absent header and an empty one give the same result.
std::string RecordedRequest::Header(const std::string& lowerCaseName) const {
    const auto found = headers.find(lowerCaseName);
    return found == headers.end() ? std::string() : found->second;
}

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the address is still 0, so the system picks a free one, and getsockname writes
    // it back for Url().
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener_, 16) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // A constructor that throws gets no destructor call, so the socket has to be closed here.
        if (listener_ >= 0) {
            close(listener_);
        }
        throw std::runtime_error("loopback server cannot listen");
    }
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    // Joined first, because this thread adds to connections_; after that the list is stable and
    // can be walked. The listener is closed last, when no thread polls it any more.
    acceptor_.join();
    for (std::thread& connection : connections_) {
        connection.join();
    }
    close(listener_);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackHttpServer::SetResponse(const std::string& path, ScriptedResponse response) {
    SetResponses(path, {std::move(response)});
}

void LoopbackHttpServer::SetResponses(const std::string& path,
                                      std::vector<ScriptedResponse> responses) {
    std::lock_guard lock(mutex_);
    // Replaces what was left of the path's earlier script. An empty list makes the path answer
    // 404.
    responses_[path] = std::move(responses);
}

void LoopbackHttpServer::RequireProxyCredentials(const std::string& user,
                                                 const std::string& password) {
    std::lock_guard lock(mutex_);
    proxyAuthorization_ = "Basic " + Base64(user + ":" + password);
}

std::vector<RecordedRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::WaitForRequests(size_t count, int timeoutMs) const {
    std::unique_lock lock(mutex_);
    // Counts the requests since the server started, not since this call, and returns false when
    // the time runs out first.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::AcceptLoop() {
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        if (poll(&ready, 1, kPollSliceMs) <= 0) {
            continue;
        }
        const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            // Only this thread touches the list until the destructor joins it.
            connections_.emplace_back([this, connection] {
                Serve(connection);
                close(connection);
            });
        }
    }
}

void LoopbackHttpServer::Serve(int socket) {
    const std::string head = ReadRequestHead(socket, stopping_);
    // The peer closed early, did not speak HTTP, or the server is stopping: nothing is recorded
    // and nothing is sent.
    if (head.empty()) {
        return;
    }
    const RecordedRequest request = ParseRequestHead(head);
    const ScriptedResponse response = Answer(request);
    {
        // Recorded before the answer goes out, so a client that has its answer will find its
        // request in Requests(). The block releases the lock before sending, as a stalled answer
        // would otherwise hold up the other connections.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    changed_.notify_all();
    SendResponse(socket, request, response);
}

ScriptedResponse LoopbackHttpServer::Answer(const RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    // Comes before the lookup, so a refused request uses up no scripted answer and gets 407 even
    // for an unknown path.
    if (proxyAuthorization_ && request.Header("proxy-authorization") != *proxyAuthorization_) {
        ScriptedResponse challenge;
        challenge.status = 407;
        challenge.headers.emplace_back("Proxy-Authenticate", "Basic realm=\"loopback\"");
        return challenge;
    }
    const auto found = responses_.find(TargetPath(request.target));
    if (found == responses_.end() || found->second.empty()) {
        ScriptedResponse missing;
        missing.status = 404;
        return missing;
    }
    std::vector<ScriptedResponse>& queue = found->second;
    const ScriptedResponse next = queue.front();
    // The last answer is kept and repeated: a script of A and B gives A, B, B and so on. The
    // answer was copied above because erasing the front would invalidate a reference to it.
    if (queue.size() > 1) {
        queue.erase(queue.begin());
    }
    return ApplyRange(request, next);
}

void LoopbackHttpServer::SendResponse(int socket, const RecordedRequest& request,
                                      const ScriptedResponse& response) {
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " +
                       ReasonPhrase(response.status) + "\r\nConnection: close\r\n";
    for (const auto& [name, value] : response.headers) {
        head += name + ": " + value + "\r\n";
    }
    if (response.sendContentLength) {
        // Gives the full body size even when less is sent. With 10 bytes and cutBodyAt 4 the
        // header says 10, four bytes follow and the connection closes, so the client sees a broken
        // transfer.
        head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    }
    head += "\r\n";
    if (!SendAll(socket, head.data(), head.size()) || request.method == "HEAD") {
        return;
    }
    // npos is the largest size_t, so a limit that is not set never wins the minimum.
    const size_t bodyBytes =
        std::min({response.body.size(), response.cutBodyAt.value_or(std::string::npos),
                  response.stallAfter.value_or(std::string::npos)});
    if (!SendAll(socket, response.body.data(), bodyBytes)) {
        return;
    }
    if (response.stallAfter) {
        // Keeps the connection open without sending more, so the client has to run into its own
        // timeout. Returning would let the caller close the socket.
        Stall(socket);
    }
}

void LoopbackHttpServer::Stall(int socket) {
    char buffer[256];
    while (!stopping_) {
        pollfd ready{socket, POLLIN, 0};
        if (poll(&ready, 1, kPollSliceMs) < 0) {
            return;
        }
        // Readable means either data, which is read and dropped, or the end of the connection,
        // where recv gives 0 or less.
        if (ready.revents != 0 && recv(socket, buffer, sizeof buffer, 0) <= 0) {
            return;  // the client went away
        }
    }
}

}  // namespace qnd
