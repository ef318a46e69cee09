// Fetches one file over HTTP or HTTPS on a worker thread of its own. The body goes into a
// ".part" file beside the target, which a later download resumes with a byte-range request;
// when the whole file has arrived it takes the server's Last-Modified time and replaces the
// target. The listener hears the outcome; trace lines go to a log callback.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "framework/util/FileDownloadListener.h"
#include "framework/util/SystemTime.h"

namespace qnd {

class HttpTransfer;

class FileDownloader {
  public:
    // The level each log line carries. Passwords are never logged.
    enum LogLevel : int32_t { kLogProblem = 0, kLogFinalFailure = 1, kLogTrace = 3 };
    using LogCallback = void (*)(const char16_t* instanceId, int32_t level, const char16_t* format,
                                 ...);
    static void NoLog(const char16_t* instanceId, int32_t level, const char16_t* format, ...);
    // The clock of the progress reports: the first comes once the clock is one interval past 0.
    using Clock = std::chrono::steady_clock::duration (*)();
    // Since the process started, so a machine's uptime never decides when reports begin.
    static std::chrono::steady_clock::duration TimeSinceProcessStart();

    // The name is sent as the user agent; the listener is not owned and must outlive the object.
    FileDownloader(const std::u16string& name, FileDownloadListener* listener,
                   const std::u16string& targetPath, const std::u16string& url,
                   int32_t progressIntervalMs);
    virtual ~FileDownloader();
    FileDownloader(const FileDownloader&) = delete;
    FileDownloader& operator=(const FileDownloader&) = delete;

    // Does nothing while a download runs; returns once the worker thread has begun.
    virtual void Start();
    // Ends a running download and returns once its thread has ended; a stopped download calls
    // the listener at most while Stop waits, never after.
    void Stop();

    // The setters are meant for before Start.
    void SetResume(bool resume) { resume_ = resume; }
    void SetIfModifiedSince(const SystemTime& time);
    // Scheme index 0 is for http URLs, 1 for https; an empty or null server means no proxy.
    void SetProxyServer(const char16_t* server, int32_t port, int32_t schemeIndex);
    void SetProxyCredentials(const std::u16string& user, const std::u16string& password);
    void SetLogCallback(LogCallback log) { log_ = log; }
    void SetClock(Clock clock) { clock_ = clock; }

  private:
    class PartialFile;
    enum class Verdict { None, Accept, NotModified, Restart, Complete };

    void ThreadProc(std::promise<void> started);
    void DownloadFromUrl(const std::u16string& url);
    std::optional<PartialFile> OpenLockedPartialFile(const std::u16string& partialPath);
    // False when the server's answer does not continue the partial file and it must start over.
    bool Fetch(const std::u16string& url, const std::u16string& partialPath, PartialFile& file,
               uint64_t offset);
    std::u16string ProxyText(int schemeIndex) const;
    Verdict CheckResponse(const HttpTransfer& transfer, PartialFile& file, uint64_t& offset,
                          const std::u16string& url, uint64_t& total, SystemTime& lastModified);
    uint64_t FinishPartialFile(PartialFile& file, const std::u16string& partialPath,
                               const SystemTime& lastModified, uint64_t downloaded);
    void PutInPlace(const std::u16string& partialPath);
    void PublishSession(HttpTransfer* session);
    template <typename... Args>
    void Log(LogLevel level, const char16_t* format, Args... args) const;

    std::atomic<bool> stop_{false};
    std::atomic<bool> running_{false};
    std::thread worker_;
    FileDownloadListener* listener_;
    std::u16string url_;
    std::u16string targetPath_;
    std::u16string name_;
    int32_t progressIntervalMs_;
    int32_t proxyPorts_[2] = {0, 0};
    std::u16string proxyServers_[2];
    std::u16string proxyUser_;
    std::u16string proxyPassword_;
    LogCallback log_ = &NoLog;
    Clock clock_ = &TimeSinceProcessStart;
    std::mutex sessionMutex_;
    HttpTransfer* session_ = nullptr;  // the running exchange, woken by Stop
    std::u16string instanceId_;
    SystemTime ifModifiedSince_;
    bool ifModifiedSincePresent_ = false;
    bool resume_ = true;
};

// The size of the file at the path, else of the path plus ".part", else 0.
uint64_t GetDownloadedFileSize(const std::u16string& path);

}  // namespace qnd
