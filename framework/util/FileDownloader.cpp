#include "framework/util/FileDownloader.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

#include "framework/util/FileContent.h"
#include "framework/util/FilePlacement.h"
#include "framework/util/FileTimesAndAttributes.h"
#include "framework/util/HttpTransfer.h"
#include "framework/util/InternetError.h"
#include "framework/util/NativePath.h"
#include "framework/util/PathChecks.h"
#include "framework/util/StringFormat.h"
#include "framework/util/SystemError.h"
#include "framework/util/TextCase.h"
#include "framework/util/ThreadName.h"
#include "platform/File.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// In UTF-16 units; ThreadProc cuts a failure text to this length before logging it and handing it
// to the listener.
constexpr size_t kMaxMessageLength = 2000;

// Taken when the module is loaded, which for the components is when the host starts them.
const std::chrono::steady_clock::time_point kProcessStart = std::chrono::steady_clock::now();

// A failure described by its own text.
struct DownloadFailure {
    std::u16string message;
};

// The part file lies in the target's own folder, so that PutInPlace can normally finish with a
// plain rename.
std::u16string PartialPathOf(const std::u16string& path) {
    return path + u".part";
}

// True when a Content-Range value "bytes first-last/length" starts at the offset.
bool RangeStartsAt(const std::optional<std::string>& contentRange, uint64_t offset) {
    unsigned long long first = 0;
    unsigned long long last = 0;
    return contentRange &&
           std::sscanf(contentRange->c_str(), "bytes %llu-%llu", &first, &last) == 2 &&
           first == offset && last >= first;
}

// The length of the whole file that a Content-Range value "bytes */length" of a 416 answer gives.
std::optional<uint64_t> UnsatisfiedRangeLength(const std::optional<std::string>& contentRange) {
    unsigned long long length = 0;
    if (!contentRange || std::sscanf(contentRange->c_str(), "bytes */%llu", &length) != 1) {
        return std::nullopt;
    }
    return length;
}

std::string HeaderLine(const char16_t* name, const std::u16string& value) {
    return WideToUtf8(name) + ": " + WideToUtf8(value);
}

}  // namespace

// The ".part" file, open for writing.
class FileDownloader::PartialFile {
  public:
    // Raises SystemError.
    explicit PartialFile(const std::u16string& path)
        : file_(File::Open(ToNativePath(path),
                           {FileAccess::ReadWrite, FileDisposition::OpenOrCreate})) {
        // The file is opened without dropping its contents, since a resumed download continues
        // after the bytes already there.
        if (!file_.IsOpen()) {
            throw SystemError(file_.LastError());
        }
    }

    // Locks the file against a second downloader of the same target; false when one holds it.
    // Raises SystemError.
    bool Lock() {
        // LOCK_NB makes the call answer at once instead of waiting for the other holder. The lock
        // belongs to the open file, so it lasts until Close or destruction.
        if (flock(file_.Descriptor(), LOCK_EX | LOCK_NB) == 0) {
            return true;
        }
        // EWOULDBLOCK is the one error that means another holder; the rest are real failures of
        // the call and are raised.
        if (errno != EWOULDBLOCK) {
            throw SystemError(errno);
        }
        return false;
    }

    // False once the file at the path is another one: the holder of the lock put this one in
    // place or deleted it between this open and the lock.
    bool IsAt(const std::u16string& path) const {
        struct stat opened {};
        struct stat named {};
        return ::fstat(file_.Descriptor(), &opened) == 0 &&
               ::stat(ToNativePath(path).c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
               opened.st_ino == named.st_ino;
    }

    uint64_t Length() {
        const int64_t size = file_.Size();
        // A negative size signals a failed query and must not reach the cast, which would turn it
        // into a huge length.
        if (size < 0) {
            throw SystemError(file_.LastError());
        }
        return static_cast<uint64_t>(size);
    }

    // Returns the length, where writing continues.
    uint64_t SeekToEnd() {
        file_.Seek(Length());
        return file_.Position();
    }

    // Discards what was fetched and moves the position back as well, so the next Write lands at
    // byte 0 rather than where the old data ended.
    void Empty() {
        if (!file_.SetSize(0)) {
            throw SystemError(file_.LastError());
        }
        file_.Seek(0);
    }

    void Write(const char* data, size_t size) {
        if (!file_.WriteAll(data, size)) {
            throw SystemError(file_.LastError());
        }
    }

    void Close() { file_.Close(); }

  private:
    File file_;
};

// The initial value of log_, which lets Log call through the pointer without a test when no
// callback was set.
void FileDownloader::NoLog(const char16_t*, int32_t, const char16_t*, ...) {}

// Uses the steady clock, so setting the system's time neither delays nor hurries progress reports.
std::chrono::steady_clock::duration FileDownloader::TimeSinceProcessStart() {
    return std::chrono::steady_clock::now() - kProcessStart;
}

FileDownloader::FileDownloader(const std::u16string& name, FileDownloadListener* listener,
                               const std::u16string& targetPath, const std::u16string& url,
                               int32_t progressIntervalMs)
    : listener_(listener),
      url_(url),
      targetPath_(targetPath),
      name_(name),
      progressIntervalMs_(progressIntervalMs) {
    // The object's address in hexadecimal, passed with every log line so that traces of downloads
    // running side by side can be told apart.
    FormatStringW(instanceId_, u"%I64x", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)));
}

// The worker uses this object's members throughout, so it has to be joined before they are
// destroyed.
FileDownloader::~FileDownloader() {
    Stop();
}

void FileDownloader::SetIfModifiedSince(const SystemTime& time) {
    ifModifiedSince_ = time;
    // Besides sending the header, this flag decides whether CheckResponse accepts a 304 answer.
    ifModifiedSincePresent_ = true;
}

void FileDownloader::SetProxyServer(const char16_t* server, int32_t port, int32_t schemeIndex) {
    if (server != nullptr) {
        Log(kLogTrace, u"FileDownloader::SetProxyServer( %s, %d, %d )", server, port, schemeIndex);
    }
    if (schemeIndex != 0 && schemeIndex != 1) {
        return;
    }
    std::u16string trimmed = server != nullptr ? server : u"";
    TrimLeftW(trimmed);
    TrimRightW(trimmed);
    proxyServers_[schemeIndex] = trimmed;
    proxyPorts_[schemeIndex] = port;
}

void FileDownloader::SetProxyCredentials(const std::u16string& user,
                                         const std::u16string& password) {
    proxyUser_ = user;
    proxyPassword_ = password;
}

void FileDownloader::Start() {
    if (running_) {
        return;
    }
    if (worker_.joinable()) {
        worker_.join();  // a finished download's thread
    }
    Log(kLogTrace, u"FileDownloader::Start for URL %s", url_.c_str());
    stop_ = false;
    running_ = true;
    std::promise<void> started;
    std::future<void> begun = started.get_future();
    try {
        worker_ = std::thread(
            [this, started = std::move(started)]() mutable { ThreadProc(std::move(started)); });
    } catch (const std::system_error&) {
        running_ = false;
        return;
    }
    begun.wait();
}

// Takes the session lock to wake the running exchange.
void FileDownloader::Stop() {
    if (!worker_.joinable()) {
        return;
    }
    if (running_) {
        Log(kLogTrace, u"FileDownloader::Stop for URL %s", url_.c_str());
        stop_ = true;
        std::lock_guard lock(sessionMutex_);
        if (session_ != nullptr) {
            session_->Wake();
        }
    }
    if (worker_.get_id() == std::this_thread::get_id()) {
        return;  // called by the listener; the thread ends when the call returns
    }
    worker_.join();
}

template <typename... Args>
void FileDownloader::Log(LogLevel level, const char16_t* format, Args... args) const {
    log_(instanceId_.c_str(), level, format, args...);
}

// Takes the session lock.
void FileDownloader::PublishSession(HttpTransfer* session) {
    // Withdrawing the pointer waits here while Stop is using it.
    std::lock_guard lock(sessionMutex_);
    session_ = session;
}

void FileDownloader::ThreadProc(std::promise<void> started) {
    SetCurrentThreadName(u"File Downloader Thread");
    started.set_value();
    std::u16string message;
    bool raised = true;
    try {
        DownloadFromUrl(url_);
        raised = false;
    } catch (const SystemError& error) {
        Log(kLogTrace, u"FileDownloader::ThreadProc caught CFileException");
        message = Utf8ToWide(std::strerror(static_cast<int>(error.Code())));
    } catch (const InternetError& error) {
        Log(kLogTrace, u"FileDownloader::ThreadProc caught CInternetException");
        message = error.Message();
    } catch (const DownloadFailure& failure) {
        Log(kLogTrace, u"FileDownloader::ThreadProc caught CString");
        message = failure.message;
    } catch (...) {
        Log(kLogTrace, u"FileDownloader::ThreadProc Catch-all");
        message = u"Catch-all exception while downloading " + url_;
    }
    if (raised || !stop_) {
        message = message.substr(0, kMaxMessageLength);
        TrimRightW(message);
        if (!message.empty()) {
            Log(kLogFinalFailure, u"FileDownloader::ThreadProc Received error: %s",
                message.c_str());
            listener_->OnFailed(message);
        } else {
            listener_->OnCompleted();
        }
    }
    ClearCurrentThreadName();
    running_ = false;
}

void FileDownloader::DownloadFromUrl(const std::u16string& url) {
    const std::u16string partialPath = PartialPathOf(targetPath_);
    const std::optional<HttpUrl> parts = ParseHttpUrl(WideToUtf8(url));
    if (!parts || (parts->scheme != "http" && parts->scheme != "https")) {
        throw InternetError(kInternetInvalidUrl);
    }
    const int schemeIndex = parts->scheme == "https" ? 1 : 0;
    const std::u16string proxy = ProxyText(schemeIndex);
    const std::u16string server = Utf8ToWide(parts->host);
    Log(kLogTrace, u"FileDownloader::DownloadFromUrl URL=[%s] SERVER=[%s] PORT=[%d] PROXY=[%s]",
        url.c_str(), server.c_str(), parts->port, proxy.c_str());

    ClearFileAttributes(targetPath_, kFileAttributeReadOnly);
    ClearFileAttributes(partialPath, kFileAttributeReadOnly);
    std::optional<PartialFile> file = OpenLockedPartialFile(partialPath);
    const uint64_t offset = resume_ ? file->SeekToEnd() : 0;
    if (offset == 0) {
        file->Empty();
    }
    if (!Fetch(url, partialPath, *file, offset)) {
        file->Empty();
        Fetch(url, partialPath, *file, 0);
    }
}

// The lock lasts until the file is closed, which is only once it is in place or deleted, so a
// second downloader of the target never writes the file this one is about to put in place.
// Raises DownloadFailure and SystemError.
std::optional<FileDownloader::PartialFile> FileDownloader::OpenLockedPartialFile(
    const std::u16string& partialPath) {
    constexpr int kAttempts = 3;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::optional<PartialFile> file;
        try {
            file.emplace(partialPath);
        } catch (const SystemError&) {
            std::remove(ToNativePath(partialPath).c_str());
            file.emplace(partialPath);
        }
        // The other download's file is neither deleted nor written.
        if (!file->Lock()) {
            break;
        }
        if (file->IsAt(partialPath)) {
            return file;
        }
    }
    std::u16string message;
    FormatStringW(message, u"The file %s is being written by another download",
                  partialPath.c_str());
    throw DownloadFailure{message};
}

// Empty when no proxy is named for the scheme.
std::u16string FileDownloader::ProxyText(int schemeIndex) const {
    std::u16string proxy;
    if (!proxyServers_[schemeIndex].empty()) {
        FormatStringW(proxy, u"%s:%d", proxyServers_[schemeIndex].c_str(),
                      proxyPorts_[schemeIndex]);
    }
    return proxy;
}

bool FileDownloader::Fetch(const std::u16string& url, const std::u16string& partialPath,
                           PartialFile& file, uint64_t offset) {
    HttpRequest request;
    request.url = WideToUtf8(url);
    request.userAgent = WideToUtf8(name_);
    request.httpProxy = WideToUtf8(ProxyText(0));
    request.httpsProxy = WideToUtf8(ProxyText(1));
    request.proxyUser = WideToUtf8(proxyUser_);
    request.proxyPassword = WideToUtf8(proxyPassword_);
    SystemTime partialTime;
    if (offset > 0) {
        std::u16string range;
        FormatStringW(range, u"Range:bytes=%I64u-\n", offset);
        Log(kLogTrace, u"FileDownloader::DownloadFromUrl Attempting to resume file download. %s",
            range.c_str());
        request.headers.push_back("Range: bytes=" + std::to_string(offset) + "-");
        // The part file carries the Last-Modified time of the answer it came from, so a
        // changed file is sent whole instead of being spliced onto the old part.
        if (GetFileModifiedTime(partialPath, partialTime)) {
            request.headers.push_back(HeaderLine(u"If-Range", partialTime.FormatHttpDate()));
        }
    }
    if (ifModifiedSincePresent_) {
        const std::u16string date = ifModifiedSince_.FormatHttpDate();
        Log(kLogTrace, u"FileDownloader::DownloadFromUrl requesting file only if modified since %s",
            date.c_str());
        request.headers.push_back(HeaderLine(u"If-Modified-Since", date));
    }

    HttpTransfer transfer(request);
    PublishSession(&transfer);
    struct Withdraw {
        FileDownloader* owner;
        ~Withdraw() { owner->PublishSession(nullptr); }
    } withdraw{this};

    Verdict verdict = Verdict::None;
    uint64_t total = 0;
    uint64_t downloaded = 0;
    SystemTime lastModified;
    auto lastReport = std::chrono::steady_clock::duration::zero();
    const auto interval = std::chrono::milliseconds(progressIntervalMs_);
    const auto onHead = [&] {
        verdict = CheckResponse(transfer, file, offset, url, total, lastModified);
        downloaded = offset;
        return verdict == Verdict::Accept;
    };
    const auto onBody = [&](const char* data, size_t size) {
        file.Write(data, size);
        downloaded += size;
        const auto now = clock_();
        if (now - lastReport > interval) {
            if (!stop_) {
                listener_->OnProgress(downloaded);
            }
            lastReport = now;
        }
    };

    HttpTransfer::Outcome outcome;
    try {
        outcome = transfer.Run(onHead, onBody, stop_);
    } catch (const InternetError& error) {
        Log(kLogTrace, u"FileDownloader::DownloadFromUrl %s",
            Utf8ToWide(transfer.FailureDetail()).c_str());
        if (verdict == Verdict::Accept) {
            FinishPartialFile(file, partialPath, lastModified, downloaded);
        }
        throw;
    }
    if (outcome == HttpTransfer::Outcome::Stopped) {
        Log(kLogTrace, u"FileDownloader::DownloadFromUrl Download was aborted by the user.");
    }
    if (verdict == Verdict::Restart) {
        return false;
    }
    if (verdict == Verdict::Complete) {
        PutInPlace(partialPath);
        file.Close();
        return true;
    }
    if (verdict == Verdict::NotModified) {
        std::remove(ToNativePath(partialPath).c_str());
        file.Close();
        Log(kLogProblem,
            u"FileDownloader::DownloadFromUrl File wasn't modified, not downloading a new one.");
        return true;
    }
    if (verdict != Verdict::Accept) {
        return true;  // stopped before the answer came
    }
    const uint64_t length = FinishPartialFile(file, partialPath, lastModified, downloaded);
    if (outcome == HttpTransfer::Outcome::Stopped) {
        return true;
    }
    if (length != total) {
        std::u16string message;
        FormatStringW(message, u"Received %I64u of %I64u bytes while processing URL %s", length,
                      total, url.c_str());
        Log(kLogTrace, u"FileDownloader::DownloadFromUrl %s", message.c_str());
        throw DownloadFailure{message};
    }
    if (length > 0) {
        PutInPlace(partialPath);
    }
    file.Close();
    return true;
}

FileDownloader::Verdict FileDownloader::CheckResponse(const HttpTransfer& transfer,
                                                      PartialFile& file, uint64_t& offset,
                                                      const std::u16string& url, uint64_t& total,
                                                      SystemTime& lastModified) {
    const long status = transfer.Status();
    if (status == 404) {
        throw InternetError(kInternetItemNotFound);
    }
    if (status == 200 && offset > 0) {
        Log(kLogTrace,
            u"FileDownloader::DownloadFromUrl Range not supported by the server. Restarting "
            u"download.");
        file.Empty();
        offset = 0;
    }
    if (status == 206 && offset > 0 && !RangeStartsAt(transfer.Header("Content-Range"), offset)) {
        Log(kLogTrace,
            u"FileDownloader::DownloadFromUrl The returned range does not continue the partial "
            u"file. Restarting download.");
        return Verdict::Restart;
    }
    // A part that already holds the whole file was left when it could not be put in place.
    if (status == 416 && offset > 0) {
        if (UnsatisfiedRangeLength(transfer.Header("Content-Range")) != offset) {
            Log(kLogTrace,
                u"FileDownloader::DownloadFromUrl The partial file does not match the remote "
                u"file. Restarting download.");
            return Verdict::Restart;
        }
        total = offset;
        Log(kLogTrace,
            u"FileDownloader::DownloadFromUrl The partial file already holds all %I64u bytes.",
            total);
        listener_->OnTotalSize(total);
        return Verdict::Complete;
    }
    if (status == 304 && ifModifiedSincePresent_) {
        return Verdict::NotModified;
    }
    // A 206 that was not asked for cannot be the whole file.
    if ((status != 200 && status != 206) || (status == 206 && offset == 0)) {
        std::u16string message;
        FormatStringW(message, u"Received HTTP status code %d while processing URL %s",
                      static_cast<int32_t>(status), url.c_str());
        Log(kLogTrace, u"FileDownloader::DownloadFromUrl %s", message.c_str());
        throw DownloadFailure{message};
    }
    const std::optional<uint64_t> length = transfer.ContentLength();
    if (!length) {
        throw InternetError(kInternetHeaderNotFound);
    }
    total = *length + offset;
    Log(kLogTrace, u"FileDownloader::DownloadFromUrl Remote file size is %I64u bytes", total);
    listener_->OnTotalSize(total);
    // A date that no SystemTime can hold is unreadable, like one libcurl cannot read.
    const std::optional<time_t> modified = transfer.LastModified();
    constexpr int64_t kMostSeconds = std::numeric_limits<int64_t>::max() / 1000;
    if (!modified || *modified > kMostSeconds || *modified < -kMostSeconds) {
        throw InternetError(kInternetHeaderNotFound);
    }
    lastModified = SystemTime::FromUnixMilliseconds(int64_t{*modified} * 1000);
    if (!lastModified.IsValid()) {
        throw InternetError(kInternetHeaderNotFound);
    }
    return Verdict::Accept;
}

uint64_t FileDownloader::FinishPartialFile(PartialFile& file, const std::u16string& partialPath,
                                           const SystemTime& lastModified, uint64_t downloaded) {
    const uint64_t length = file.Length();
    SetFileModifiedTime(partialPath, lastModified);
    Log(kLogTrace,
        u"FileDownloader::DownloadFromUrl Transferred %I64u bytes. Total downloaded size on the "
        u"disk is %I64u bytes.",
        downloaded, length);
    return length;
}

void FileDownloader::PutInPlace(const std::u16string& partialPath) {
    if (std::rename(ToNativePath(partialPath).c_str(), ToNativePath(targetPath_).c_str()) == 0) {
        return;
    }
    if (SwapFiles(partialPath, targetPath_) &&
        std::remove(ToNativePath(partialPath).c_str()) == 0) {
        return;
    }
    std::u16string message;
    FormatStringW(message, u"Could not put the downloaded file in place at %s",
                  targetPath_.c_str());
    Log(kLogProblem, u"FileDownloader::DownloadFromUrl %s", message.c_str());
    throw DownloadFailure{message};
}

uint64_t GetDownloadedFileSize(const std::u16string& path) {
    // While an older target exists its size is returned, even if a new part file is growing beside
    // it.
    return GetFileSizeByPath(PathExists(path) ? path : PartialPathOf(path));
}

}  // namespace qnd
