#include "framework/util/FileDownloader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/util/StringFormat.h"
#include "platform/TextConversion.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/ScratchFolder.h"

namespace qnd {
namespace {

using namespace std::chrono_literals;

// Both constants name the same instant, once as an HTTP date and once in Unix seconds; change them
// together.
constexpr const char* kLastModified = "Sun, 06 Nov 1994 08:49:37 GMT";
constexpr time_t kLastModifiedTime = 784111777;

std::string Content(size_t size) {
    std::string content(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        // A byte depends on its index alone, so a shorter Content is a prefix of a longer one. The
        // i / 251 term shifts the pattern now and then, so it does not simply repeat after 26
        // bytes: index 1 gives 'h', index 251 gives 'q'.
        content[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    }
    return content;
}

ScriptedResponse FileResponse(const std::string& body) {
    ScriptedResponse response;
    response.body = body;
    // A 200 answer without this header makes the download fail, so ordinary answers need it.
    response.headers.emplace_back("Last-Modified", kLastModified);
    return response;
}

void WriteFile(const std::string& path, const std::string& content, time_t modified) {
    // The temporary stream closes at the end of this statement. It must be closed before utime, or
    // its late flush would replace the time set there.
    std::ofstream(path, std::ios::binary) << content;
    const utimbuf times{modified, modified};
    utime(path.c_str(), &times);
}

time_t ModifiedTime(const std::string& path) {
    // Zeroed first, so a file that cannot be read reports time 0.
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mtime;
}

// What the downloader said, in order, with a way to wait for its last word.
class RecordingListener : public FileDownloadListener {
  public:
    void OnCompleted() override { Finish("completed"); }
    void OnFailed(const std::u16string& message) override {
        Finish("failed: " + WideToUtf8(message));
    }
    void OnTotalSize(uint64_t bytes) override {
        std::lock_guard lock(mutex_);
        // No notify here, as no test waits for a total.
        totals.push_back(bytes);
    }
    void OnProgress(uint64_t bytes) override {
        std::lock_guard lock(mutex_);
        progress.push_back(bytes);
        changed_.notify_all();
    }

    // The outcome, or "none" when there was none within the time.
    std::string WaitForOutcome(std::chrono::milliseconds timeout = 10s) {
        std::unique_lock lock(mutex_);
        // An empty outcome means none has come yet. The predicate is checked before waiting, so an
        // outcome that arrived earlier is not missed, and a timeout of 0ms turns the call into a
        // plain poll.
        changed_.wait_for(lock, timeout, [&] { return !outcome.empty(); });
        return outcome.empty() ? "none" : outcome;
    }
    bool WaitForProgress() {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return !progress.empty(); });
    }

    // Callbacks write these three under mutex_. Tests read them directly, without the lock, after
    // they have waited for the outcome.
    std::string outcome;
    std::vector<uint64_t> totals;
    std::vector<uint64_t> progress;

  private:
    void Finish(const std::string& text) {
        std::lock_guard lock(mutex_);
        // A download may report one outcome at most, so a listener cannot be reused for a second
        // finished download.
        EXPECT_TRUE(outcome.empty()) << "second outcome " << text;
        outcome = text;
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
};

// The log callback is a plain function with no pointer back to the fixture, so its lines are kept
// in globals.
std::mutex logMutex;
std::vector<std::string> logLines;

void RecordLog(const char16_t*, int32_t level, const char16_t* format, ...) {
    va_list args;
    va_start(args, format);
    std::u16string line;
    // The line is formatted before the lock is taken, which keeps the locked part down to the
    // append. The level goes in front, so a test can match it together with the text, as in "3
    // FileDownloader::SetProxyServer(".
    VFormatStringW(line, format, args);
    va_end(args);
    std::lock_guard lock(logMutex);
    logLines.push_back(std::to_string(level) + " " + WideToUtf8(line));
}

class FileDownloaderTest : public testing::Test {
  protected:
    void SetUp() override {
        // A proxy named in the environment would draw requests away from the loopback servers.
        // Clearing http_proxy here also undoes the setenv of the environment proxy test.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy",
                                 "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
            unsetenv(name);
        }
        target_ = folder_ / "file.bin";
        // The downloader derives this name from the target itself; the tests repeat the rule to
        // plant and inspect part files.
        part_ = target_ + ".part";
        std::lock_guard lock(logMutex);
        // The lines outlive a fixture, so those of an earlier test must go.
        logLines.clear();
    }
    std::unique_ptr<FileDownloader> MakeDownloader(const std::string& url,
                                                   int32_t progressIntervalMs = 0) {
        auto downloader = std::make_unique<FileDownloader>(
            u"QndTestAgent", &listener_, Utf8ToWide(target_), Utf8ToWide(url), progressIntervalMs);
        downloader->SetLogCallback(&RecordLog);
        return downloader;
    }

    // Downloads the URL and returns the listener's outcome.
    std::string Download(const std::string& url) {
        auto downloader = MakeDownloader(url);
        downloader->Start();
        // The wait has to happen here, because the downloader is destroyed on return.
        return listener_.WaitForOutcome();
    }

    LoopbackHttpServer server_;
    // Fixture members outlive the locals of a test body, so the listener is still there when a
    // test's downloader is destroyed.
    RecordingListener listener_;
    ScratchFolder folder_;
    std::string target_;
    std::string part_;
};

TEST_F(FileDownloaderTest, DownloadsTheWholeFileOverAnExistingTarget) {
    const std::string body = Content(100000);
    server_.SetResponse("/file", FileResponse(body));
    // The modification time 0 differs from the one served, so the later check shows that the new
    // file was stamped from Last-Modified.
    WriteFile(target_, "old content", 0);

    EXPECT_EQ(Download(server_.Url("/file")), "completed");

    EXPECT_EQ(ReadWholeFile(target_), body);
    EXPECT_EQ(ModifiedTime(target_), kLastModifiedTime);
    EXPECT_FALSE(std::filesystem::exists(part_));
    // The total is reported exactly once, with the size of the whole body.
    EXPECT_EQ(listener_.totals, std::vector<uint64_t>{body.size()});
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/file");
    EXPECT_EQ(requests[0].Header("user-agent"), "QndTestAgent");
    // Without a part file there is nothing to continue, so no range is asked for.
    EXPECT_EQ(requests[0].Header("range"), "");
}

TEST_F(FileDownloaderTest, ResumesFromThePartFile) {
    const std::string body = Content(1500);
    ScriptedResponse response = FileResponse(body);
    response.honourRange = true;
    server_.SetResponse("/file", response);
    // Size and time of the part both matter: 1000 bytes become the range start, and the
    // modification time becomes the If-Range date.
    WriteFile(part_, body.substr(0, 1000), kLastModifiedTime);

    EXPECT_EQ(Download(server_.Url("/file")), "completed");

    EXPECT_EQ(ReadWholeFile(target_), body);
    // A resumed download still reports the full 1500 bytes, not the 500 that were left to fetch.
    EXPECT_EQ(listener_.totals, std::vector<uint64_t>{1500});
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("range"), "bytes=1000-");
    EXPECT_EQ(requests[0].Header("if-range"), kLastModified);
}

TEST_F(FileDownloaderTest, ResumeOffRefetchesTheWholeFile) {
    const std::string body = Content(1500);
    ScriptedResponse response = FileResponse(body);
    response.honourRange = true;
    server_.SetResponse("/file", response);
    // The part's time matches the server's file, so a resumed request would ask for bytes=10- and
    // could be answered with the rest of the body. The missing Range header shows that the part
    // was ignored.
    WriteFile(part_, "stale part", kLastModifiedTime);

    auto downloader = MakeDownloader(server_.Url("/file"));
    downloader->SetResume(false);
    downloader->Start();

    EXPECT_EQ(listener_.WaitForOutcome(), "completed");
    EXPECT_EQ(ReadWholeFile(target_), body);
    EXPECT_EQ(server_.Requests().at(0).Header("range"), "");
}

// The old part must never be spliced onto a body that does not continue it.
TEST_F(FileDownloaderTest, RestartsFromZeroWhenTheAnswerDoesNotContinueThePart) {
    struct Case {
        const char* name;
        bool serverHonoursRange;
        time_t partModified;
    };
    // In both cases the request carries a Range but the whole file comes back: the first server
    // does not look at Range, and in the second the If-Range date is an hour older than
    // Last-Modified, which voids the range.
    const Case cases[] = {
        {"server ignores Range", false, kLastModifiedTime},
        {"file changed since the part was fetched", true, kLastModifiedTime - 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        RecordingListener listener;
        const std::string body = Content(1500);
        ScriptedResponse response = FileResponse(body);
        response.honourRange = c.serverHonoursRange;
        server.SetResponse("/file", response);
        std::filesystem::remove(target_);
        // Content holds lowercase letters only, so a single X left in the target would reveal the
        // old part.
        WriteFile(part_, std::string(1000, 'X'), c.partModified);

        FileDownloader downloader(u"agent", &listener, Utf8ToWide(target_),
                                  Utf8ToWide(server.Url("/file")), 0);
        downloader.Start();

        EXPECT_EQ(listener.WaitForOutcome(), "completed");
        EXPECT_EQ(ReadWholeFile(target_), body);
        EXPECT_EQ(listener.totals, std::vector<uint64_t>{1500});
        EXPECT_EQ(server.Requests().at(0).Header("range"), "bytes=1000-");
    }
}

TEST_F(FileDownloaderTest, RestartsWithoutRangeWhenContentRangeStartsElsewhere) {
    const std::string body = Content(1500);
    // The request asks for byte 1000 onwards, but this 206 answer starts at 500. Appending it
    // would corrupt the file, so the downloader must drop it and ask again without a range, which
    // the second scripted answer serves in full.
    ScriptedResponse misplaced = FileResponse(body.substr(500, 500));
    misplaced.status = 206;
    misplaced.headers.emplace_back("Content-Range", "bytes 500-999/1500");
    server_.SetResponses("/file", {misplaced, FileResponse(body)});
    WriteFile(part_, body.substr(0, 1000), kLastModifiedTime);

    EXPECT_EQ(Download(server_.Url("/file")), "completed");

    EXPECT_EQ(ReadWholeFile(target_), body);
    const auto requests = server_.Requests();
    // Asserted before indexing, as requests[1] exists only if the downloader asked a second time.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].Header("range"), "bytes=1000-");
    EXPECT_EQ(requests[1].Header("range"), "");
}

// A part that holds the whole file, left when it could not be put in place, is answered with 416.
TEST_F(FileDownloaderTest, PartHoldingTheWholeFileIsPutInPlaceWithoutANewTransfer) {
    struct Case {
        const char* name;
        std::string part;
        size_t requests;
    };
    const std::string body = Content(1500);
    const Case cases[] = {
        {"the whole file", body, 1},
        {"more than the whole file", body + "tail", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        RecordingListener listener;
        ScriptedResponse response = FileResponse(body);
        response.honourRange = true;
        server.SetResponse("/file", response);
        std::filesystem::remove(target_);
        WriteFile(part_, c.part, kLastModifiedTime);

        FileDownloader downloader(u"agent", &listener, Utf8ToWide(target_),
                                  Utf8ToWide(server.Url("/file")), 0);
        downloader.Start();

        EXPECT_EQ(listener.WaitForOutcome(), "completed");
        EXPECT_TRUE(ReadWholeFile(target_) == body);
        EXPECT_EQ(ModifiedTime(target_), kLastModifiedTime);
        EXPECT_FALSE(std::filesystem::exists(part_));
        EXPECT_EQ(listener.totals.back(), body.size());
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), c.requests);
        EXPECT_EQ(requests[0].Header("range"), "bytes=" + std::to_string(c.part.size()) + "-");
        if (c.requests > 1) {
            EXPECT_EQ(requests[1].Header("range"), "");
        }
    }
}

TEST_F(FileDownloaderTest, NotModifiedAnswerDeletesThePartAndKeepsTheTarget) {
    ScriptedResponse notModified;
    notModified.status = 304;
    server_.SetResponse("/file", notModified);
    WriteFile(target_, "current", 0);
    WriteFile(part_, "partial", 0);

    auto downloader = MakeDownloader(server_.Url("/file"));
    // The same instant as kLastModified, so the header can be compared with that constant. Months
    // count from 1 and weekdays from Sunday as 0.
    SystemTime since;
    since.year = 1994;
    since.month = 11;
    since.dayOfWeek = 0;
    since.day = 6;
    since.hour = 8;
    since.minute = 49;
    since.second = 37;
    downloader->SetIfModifiedSince(since);
    downloader->Start();

    // A 304 answer counts as success although nothing was fetched.
    EXPECT_EQ(listener_.WaitForOutcome(), "completed");
    EXPECT_EQ(ReadWholeFile(target_), "current");
    EXPECT_FALSE(std::filesystem::exists(part_));
    EXPECT_EQ(server_.Requests().at(0).Header("if-modified-since"), kLastModified);
}

TEST_F(FileDownloaderTest, ShortBodyFailsAndKeepsThePartForResume) {
    ScriptedResponse cut = FileResponse(Content(10000));
    // The body ends after 4000 of its 10000 bytes, which has to be reported as a broken connection
    // and not taken for a short file.
    cut.cutBodyAt = 4000;
    server_.SetResponse("/file", cut);

    EXPECT_EQ(Download(server_.Url("/file")),
              "failed: The connection with the server was terminated abnormally");

    EXPECT_FALSE(std::filesystem::exists(target_));
    // Content(4000) equals the first 4000 bytes of Content(10000), since a byte depends on its
    // index alone.
    EXPECT_EQ(ReadWholeFile(part_), Content(4000));
    // The part is stamped even though the download failed, because a later resume sends this time
    // as its If-Range date.
    EXPECT_EQ(ModifiedTime(part_), kLastModifiedTime);
}

TEST_F(FileDownloaderTest, FailuresReachTheListenerWithTheirMessage) {
    struct Case {
        const char* name;
        ScriptedResponse response;
        std::string path;
        std::string expected;   // the URL follows when it ends in a blank
        std::string partAfter;  // a 200 answer empties the part before its headers are read
    };
    ScriptedResponse serverError = FileResponse("oops");
    serverError.status = 500;
    ScriptedResponse noLastModified;
    noLastModified.body = "data";
    ScriptedResponse noLength = FileResponse("data");
    noLength.sendContentLength = false;
    ScriptedResponse toFtp;
    toFtp.status = 302;
    toFtp.headers.emplace_back("Location", "ftp://127.0.0.1/file");
    // Answers that fail by their status leave the part as it was, while a 200 answer that lacks a
    // needed header has already emptied it. A missing item has a message of its own; the 500
    // answer gets the general one, which ends in the URL.
    const Case cases[] = {
        {"server error", serverError, "/file",
         "failed: Received HTTP status code 500 while processing URL ", "kept"},
        {"not found", FileResponse(""), "/missing",
         "failed: The requested item could not be located", "kept"},
        {"no Last-Modified", noLastModified, "/file",
         "failed: The requested header could not be located", ""},
        {"no Content-Length", noLength, "/file",
         "failed: The requested header could not be located", ""},
        {"redirect to ftp", toFtp, "/file",
         "failed: The redirection failed because either the scheme changed or all attempts made "
         "to redirect failed",
         "kept"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server;
        RecordingListener listener;
        server.SetResponse("/file", c.response);
        WriteFile(part_, "kept", 0);
        const std::string url = server.Url(c.path);
        FileDownloader downloader(u"agent", &listener, Utf8ToWide(target_), Utf8ToWide(url), 0);
        downloader.Start();

        // The port differs from server to server, so the URL can be added only here, once the
        // server exists.
        const std::string expected = c.expected.back() == ' ' ? c.expected + url : c.expected;
        EXPECT_EQ(listener.WaitForOutcome(), expected);
        EXPECT_FALSE(std::filesystem::exists(target_));
        EXPECT_EQ(ReadWholeFile(part_), c.partAfter);
    }
}

TEST_F(FileDownloaderTest, RefusesSchemesOtherThanHttpAndHttps) {
    // The URL points at a server that is really listening, so the empty request list shows that
    // the scheme was refused before any request was sent.
    EXPECT_EQ(Download("ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/file"),
              "failed: The URL is invalid");
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(FileDownloaderTest, FollowsRedirectsWithinHttp) {
    ScriptedResponse moved;
    moved.status = 302;
    // The location is relative and must be resolved against the URL that was asked for.
    moved.headers.emplace_back("Location", "/new");
    server_.SetResponse("/old", moved);
    server_.SetResponse("/new", FileResponse("moved content"));

    EXPECT_EQ(Download(server_.Url("/old")), "completed");
    EXPECT_EQ(ReadWholeFile(target_), "moved content");
}

TEST_F(FileDownloaderTest, StopEndsAStalledTransferPromptlyAndStartResumesIt) {
    const std::string body = Content(5000);
    ScriptedResponse stalled = FileResponse(body);
    // The first answer goes quiet after 1000 bytes; the second one serves the rest when the
    // download is started again.
    stalled.stallAfter = 1000;
    ScriptedResponse rest = FileResponse(body);
    rest.honourRange = true;
    server_.SetResponses("/file", {stalled, rest});
    auto downloader = MakeDownloader(server_.Url("/file"));
    downloader->Start();
    // Stopping before any data had arrived would leave no part to resume. The progress interval is
    // 0 here, so the first bytes are reported without delay.
    ASSERT_TRUE(listener_.WaitForProgress());

    const auto before = std::chrono::steady_clock::now();
    downloader->Stop();
    // The server sends nothing more, so Stop must break off the pending read itself and not wait
    // for a network timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    // A stopped download reports neither success nor failure, which leaves the listener free to
    // take the outcome of the second start.
    EXPECT_EQ(listener_.WaitForOutcome(0ms), "none");
    EXPECT_EQ(ReadWholeFile(part_), body.substr(0, 1000));

    downloader->Start();
    EXPECT_EQ(listener_.WaitForOutcome(), "completed");
    EXPECT_EQ(ReadWholeFile(target_), body);
    EXPECT_EQ(server_.Requests().at(1).Header("range"), "bytes=1000-");
}

// The progress clock of a test: it reads fakeClockMs and then moves it on by fakeClockStepMs.
std::atomic<int64_t> fakeClockMs{0};
std::atomic<int64_t> fakeClockStepMs{0};
std::atomic<int> fakeClockReadings{0};

std::chrono::steady_clock::duration FakeClock() {
    ++fakeClockReadings;
    // fetch_add returns the value before the step: from 1 with a step of 1 the readings are 1, 2,
    // 3 and so on.
    return std::chrono::milliseconds(fakeClockMs.fetch_add(fakeClockStepMs));
}

// Reports come once the clock is more than one interval past the last report, and the first
// once it is one interval past 0, where it stood when the process started: never sooner on a
// machine that has been up longer.
TEST_F(FileDownloaderTest, ReportsProgressOnceTheClockIsAnIntervalPastTheLastReport) {
    const std::string body = Content(400000);
    server_.SetResponse("/file", FileResponse(body));
    struct Case {
        const char* name;
        int64_t clockMs;
        int64_t stepMs;
        int32_t intervalMs;
        const char* reports;  // "none", "one" or "every chunk"
    };
    // With an interval of 600000, a clock at 300000 is too early for a report. At 660000 the first
    // report is due, and since the clock then stands still, 0 ms have passed at the later readings
    // and no second one follows. In the last case the clock starts at 1, as a reading of 0 would
    // not be more than 0 past the start.
    const Case cases[] = {
        {"the process is younger than the interval", 300000, 0, 600000, "none"},
        {"the process is older than the interval", 660000, 0, 600000, "one"},
        {"the clock moves on with every chunk", 1, 1, 0, "every chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Start, because the download reads the clock while it runs and readings from
        // the previous case must not be counted.
        fakeClockMs = c.clockMs;
        fakeClockStepMs = c.stepMs;
        fakeClockReadings = 0;
        RecordingListener listener;
        std::filesystem::remove(target_);
        FileDownloader downloader(u"agent", &listener, Utf8ToWide(target_),
                                  Utf8ToWide(server_.Url("/file")), c.intervalMs);
        downloader.SetClock(&FakeClock);
        downloader.Start();

        EXPECT_EQ(listener.WaitForOutcome(), "completed");
        const std::string reports =
            listener.progress.empty()                                                ? "none"
            : listener.progress.size() == 1                                          ? "one"
            : static_cast<int>(listener.progress.size()) == fakeClockReadings.load() ? "every chunk"
                                                                                     : "some";
        EXPECT_EQ(reports, c.reports) << listener.progress.size() << " of " << fakeClockReadings;
        EXPECT_TRUE(std::is_sorted(listener.progress.begin(), listener.progress.end()));
        if (!listener.progress.empty()) {
            // Progress may stop short of the total, but it must not pass it.
            EXPECT_LE(listener.progress.back(), body.size());
        }
    }
}

TEST_F(FileDownloaderTest, ProgressClockCountsFromTheProcessStartNotFromBoot) {
    // On the usual platforms the steady clock counts from boot. It is read first, yet the later
    // time since process start must still be smaller, because the process began after the boot.
    const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
    const auto sinceStart = FileDownloader::TimeSinceProcessStart();
    EXPECT_GE(sinceStart.count(), 0);
    EXPECT_LT(sinceStart, sinceBoot);
}

// The second download of the same target must neither delete nor write the first one's part.
TEST_F(FileDownloaderTest, APartFileHeldByAnotherDownloadIsLeftAlone) {
    const std::string body = Content(5000);
    ScriptedResponse stalled = FileResponse(body);
    // The stall keeps the first download running, and so holding the part, while the second one
    // tries to start.
    stalled.stallAfter = 1000;
    server_.SetResponse("/file", stalled);
    auto first = MakeDownloader(server_.Url("/file"));
    first->Start();
    ASSERT_TRUE(listener_.WaitForProgress());
    // Mode and inode are noted before the second attempt. The same inode afterwards means the file
    // was not deleted and created anew, and the same mode means its permissions were not touched.
    const auto mode = std::filesystem::status(part_).permissions();
    struct stat before {};
    ASSERT_EQ(::stat(part_.c_str(), &before), 0);

    RecordingListener second;
    FileDownloader other(u"agent", &second, Utf8ToWide(target_), Utf8ToWide(server_.Url("/file")),
                         0);
    other.Start();

    EXPECT_EQ(second.WaitForOutcome(),
              "failed: The file " + part_ + " is being written by another download");
    struct stat after {};
    ASSERT_EQ(::stat(part_.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(std::filesystem::status(part_).permissions(), mode);
    EXPECT_EQ(ReadWholeFile(part_), body.substr(0, 1000));
    // One request in total: the second download gave up before it asked the server for anything.
    EXPECT_EQ(server_.Requests().size(), 1u);
    first->Stop();
    EXPECT_EQ(ReadWholeFile(part_), body.substr(0, 1000));
    EXPECT_FALSE(std::filesystem::exists(target_));
}

// One downloader of a race: it stops at a chosen step, a log line or a listener call on its
// worker thread, until the test lets it go on. At completion it notes what the target held.
class SteppedDownload : public RecordingListener {
  public:
    SteppedDownload(const std::string& target, const std::string& url)
        : target_(target), downloader_(u"agent", this, Utf8ToWide(target), Utf8ToWide(url), 0) {
        std::u16string id;
        FormatStringW(id, u"%I64x",
                      static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&downloader_)));
        std::lock_guard lock(registryMutex);
        registry[id] = this;
        downloader_.SetLogCallback(&StepLog);
    }
    ~SteppedDownload() override {
        Release();
        downloader_.Stop();
        std::lock_guard lock(registryMutex);
        std::erase_if(registry, [this](const auto& entry) { return entry.second == this; });
    }

    // Starts and returns once the download stands at the step (true) or has ended before it.
    bool RunToStep(int step) {
        {
            std::lock_guard lock(mutex_);
            pauseAt_ = step;
        }
        downloader_.Start();
        std::unique_lock lock(mutex_);
        EXPECT_TRUE(changed_.wait_for(lock, 10s, [&] { return paused_ || ended_; }));
        return paused_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    void OnCompleted() override {
        Step();
        atCompletion = ReadWholeFile(target_);
        RecordingListener::OnCompleted();
        End();
    }
    void OnFailed(const std::u16string& message) override {
        Step();
        RecordingListener::OnFailed(message);
        End();
    }
    void OnTotalSize(uint64_t bytes) override {
        Step();
        RecordingListener::OnTotalSize(bytes);
    }
    void OnProgress(uint64_t bytes) override {
        Step();
        RecordingListener::OnProgress(bytes);
    }

    std::string atCompletion;

  private:
    static void StepLog(const char16_t* id, int32_t, const char16_t*, ...) {
        SteppedDownload* download = nullptr;
        {
            std::lock_guard lock(registryMutex);
            download = registry.at(id);
        }
        download->Step();
    }

    void Step() {
        if (std::this_thread::get_id() == owner_) {
            return;  // Start logs on the caller's thread
        }
        std::unique_lock lock(mutex_);
        if (++steps_ != pauseAt_) {
            return;
        }
        paused_ = true;
        changed_.notify_all();
        EXPECT_TRUE(changed_.wait_for(lock, 10s, [&] { return released_; }));
    }
    void End() {
        std::lock_guard lock(mutex_);
        ended_ = true;
        changed_.notify_all();
    }

    static inline std::mutex registryMutex;
    static inline std::map<std::u16string, SteppedDownload*> registry;

    const std::string target_;
    const std::thread::id owner_ = std::this_thread::get_id();
    std::mutex mutex_;
    std::condition_variable changed_;
    int pauseAt_ = 0;
    int steps_ = 0;
    bool paused_ = false;
    bool released_ = false;
    bool ended_ = false;
    FileDownloader downloader_;
};

// The first downloader stops at each of its steps in turn, and while it stands there a second
// one of the same target runs to each of its own steps; then the first goes on to its end, and
// the second after it. Whichever reports completion has the server's file in place, against a
// server that ignores byte ranges.
TEST_F(FileDownloaderTest, TwoDownloadsOfOneTargetNeverCompleteOnAnotherFile) {
    const std::string body = Content(30000);
    server_.SetResponse("/file", FileResponse(body));
    const std::string url = server_.Url("/file");
    bool firstHadSteps = true;
    for (int first = 1; firstHadSteps; ++first) {
        bool secondHadSteps = true;
        for (int second = 1; secondHadSteps; ++second) {
            SCOPED_TRACE("first at step " + std::to_string(first) + ", second at step " +
                         std::to_string(second));
            std::filesystem::remove(target_);
            std::filesystem::remove(part_);
            {
                SteppedDownload a(target_, url);
                SteppedDownload b(target_, url);
                firstHadSteps = a.RunToStep(first);
                secondHadSteps = b.RunToStep(second);
                a.Release();
                const std::string firstOutcome = a.WaitForOutcome();
                b.Release();
                const std::string secondOutcome = b.WaitForOutcome();
                for (const SteppedDownload* download : {&a, &b}) {
                    if (download->outcome == "completed") {
                        EXPECT_EQ(download->atCompletion.size(), body.size());
                        EXPECT_TRUE(download->atCompletion == body);
                    }
                }
                if (firstOutcome == "completed" || secondOutcome == "completed") {
                    EXPECT_TRUE(ReadWholeFile(target_) == body);
                }
                EXPECT_NE(firstOutcome, "none");
                EXPECT_NE(secondOutcome, "none");
            }
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST_F(FileDownloaderTest, LastModifiedBefore1970IsAValidDate) {
    ScriptedResponse old = FileResponse("old file");
    // FileResponse has already added a Last-Modified header, which must go or the answer would
    // carry two.
    old.headers.clear();
    old.headers.emplace_back("Last-Modified", "Mon, 01 Jan 1968 00:00:00 GMT");
    server_.SetResponse("/file", old);

    EXPECT_EQ(Download(server_.Url("/file")), "completed");
    EXPECT_EQ(ReadWholeFile(target_), "old file");
    // 1968 was a leap year, so the date lies 366 + 365 = 731 days before 1970, and 731 * 86400 =
    // 63158400 seconds. A negative time must not be taken for a failed parse.
    EXPECT_EQ(ModifiedTime(target_), -63158400);
}

// A date no SystemTime holds is as unreadable as one libcurl cannot read.
TEST_F(FileDownloaderTest, LastModifiedOutsideTheDateRangeIsUnreadable) {
    struct Case {
        const char* lastModified;
        std::string outcome;
    };
    const Case cases[] = {
        {"Fri, 31 Dec 65535 23:59:59 GMT", "completed"},
        {"Sat, 01 Jan 65536 00:00:00 GMT", "failed: The requested header could not be located"},
        {"Sun, 06 Nov 300000000 08:49:37 GMT", "failed: The requested header could not be located"},
        {"Sun, 06 Nov 292277026596 08:49:37 GMT",
         "failed: The requested header could not be located"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastModified);
        LoopbackHttpServer server;
        RecordingListener listener;
        ScriptedResponse response;
        response.body = "dated";
        response.headers.emplace_back("Last-Modified", c.lastModified);
        server.SetResponse("/file", response);
        std::filesystem::remove(target_);
        std::filesystem::remove(part_);

        FileDownloader downloader(u"agent", &listener, Utf8ToWide(target_),
                                  Utf8ToWide(server.Url("/file")), 0);
        downloader.Start();

        EXPECT_EQ(listener.WaitForOutcome(), c.outcome);
        EXPECT_EQ(std::filesystem::exists(target_), c.outcome == "completed");
    }
}

// After a redirect from http to https the request goes through the https proxy, or none.
// Most servers send a short page with a redirect; it is neither the file nor a failure.
TEST_F(FileDownloaderTest, RedirectChainsWithBodiesEndInTheFile) {
    const std::string body = Content(20000);
    struct Case {
        int redirects;
        int status;
    };
    const Case cases[] = {{1, 302}, {3, 301}, {10, 307}, {10, 302}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.redirects) + " redirects of " + std::to_string(c.status));
        LoopbackHttpServer server;
        RecordingListener listener;
        for (int hop = 0; hop < c.redirects; ++hop) {
            ScriptedResponse moved;
            moved.status = c.status;
            moved.body = "<html><body>Moved to /hop" + std::to_string(hop + 1) + "</body></html>";
            moved.headers.emplace_back("Location", "/hop" + std::to_string(hop + 1));
            server.SetResponse("/hop" + std::to_string(hop), moved);
        }
        server.SetResponse("/hop" + std::to_string(c.redirects), FileResponse(body));
        std::filesystem::remove(target_);

        FileDownloader downloader(u"agent", &listener, Utf8ToWide(target_),
                                  Utf8ToWide(server.Url("/hop0")), 0);
        downloader.Start();

        EXPECT_EQ(listener.WaitForOutcome(), "completed");
        EXPECT_TRUE(ReadWholeFile(target_) == body);
        EXPECT_EQ(listener.totals, std::vector<uint64_t>{body.size()});
        if (!listener.progress.empty()) {
            EXPECT_EQ(listener.progress.back(), body.size());
        }
        EXPECT_EQ(server.Requests().size(), static_cast<size_t>(c.redirects + 1));
    }
}

// After a redirect from http to https the request goes through the https proxy, or none.
TEST_F(FileDownloaderTest, ProxyIsChosenAgainForTheSchemeOfEveryRedirect) {
    for (const bool httpsProxyNamed : {true, false}) {
        SCOPED_TRACE(httpsProxyNamed ? "https proxy named" : "no https proxy");
        LoopbackHttpServer origin;
        LoopbackHttpServer httpProxy;
        LoopbackHttpServer httpsProxy;
        RecordingListener listener;
        // The redirect leads to the origin's plain port under an https URL, so the next step needs
        // a TLS connection, whether direct or through a proxy.
        const std::string secure = "https://127.0.0.1:" + std::to_string(origin.Port()) + "/new";
        ScriptedResponse toHttps;
        toHttps.status = 302;
        toHttps.headers.emplace_back("Location", secure);
        // The answer is scripted by path, while the request that reaches a proxy names the
        // absolute URL, as checked below.
        httpProxy.SetResponse("/old", toHttps);
        FileDownloader downloader(u"agent", &listener, Utf8ToWide(target_),
                                  Utf8ToWide(origin.Url("/old")), 0);
        // The last argument selects the scheme the proxy serves: 0 for http, 1 for https.
        downloader.SetProxyServer(u"127.0.0.1", httpProxy.Port(), 0);
        if (httpsProxyNamed) {
            downloader.SetProxyServer(u"127.0.0.1", httpsProxy.Port(), 1);
        }
        downloader.SetProxyCredentials(u"user", u"s3cret");
        downloader.Start();

        // Neither the stand-in proxy nor the plain origin can carry TLS.
        EXPECT_EQ(listener.WaitForOutcome().rfind("failed: ", 0), 0u);
        const auto viaHttp = httpProxy.Requests();
        // Exactly one request: the redirected one must not go to the http proxy again.
        ASSERT_EQ(viaHttp.size(), 1u);
        EXPECT_EQ(viaHttp[0].target, origin.Url("/old"));
        const auto viaHttps = httpsProxy.Requests();
        ASSERT_EQ(viaHttps.size(), httpsProxyNamed ? 1u : 0u);
        if (httpsProxyNamed) {
            // A proxy is asked to open a tunnel for https, so the target is host and port without
            // scheme or path.
            EXPECT_EQ(viaHttps[0].method, "CONNECT");
            EXPECT_EQ(viaHttps[0].target, "127.0.0.1:" + std::to_string(origin.Port()));
        }
        // Without an https proxy the origin is contacted directly, but a TLS handshake does not
        // form an HTTP request it could record.
        EXPECT_TRUE(origin.Requests().empty());
    }
}

TEST_F(FileDownloaderTest, ProxyCarriesTheRequestWithItsCredentials) {
    struct Case {
        const char16_t* password;
        std::string expected;
    };
    const Case cases[] = {
        {u"s3cret", "completed"},
        {u"wrong-pass", "failed: Received HTTP status code 407 while processing URL "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.password));
        LoopbackHttpServer proxy;
        RecordingListener listener;
        proxy.RequireProxyCredentials("user", "s3cret");
        proxy.SetResponse("/file", FileResponse("via proxy"));
        std::filesystem::remove(target_);
        const std::string url = server_.Url("/file");  // the origin has nothing to serve
        FileDownloader downloader(u"agent", &listener, Utf8ToWide(target_), Utf8ToWide(url), 0);
        // Set before the proxy and its credentials, so whatever those calls log is recorded and
        // searched below.
        downloader.SetLogCallback(&RecordLog);
        // The blanks around the host have to be trimmed, or the proxy could not be reached.
        downloader.SetProxyServer(u" 127.0.0.1 ", proxy.Port(), 0);
        downloader.SetProxyCredentials(u"user", c.password);
        downloader.Start();

        const std::string expected = c.expected.back() == ' ' ? c.expected + url : c.expected;
        EXPECT_EQ(listener.WaitForOutcome(), expected);
        EXPECT_TRUE(server_.Requests().empty());
        const auto requests = proxy.Requests();
        ASSERT_FALSE(requests.empty());
        // The last request is checked, not the number of them, because a proxy may first answer
        // with a demand for credentials. A plain http request through a proxy names the full URL.
        EXPECT_EQ(requests.back().target, url);
        std::lock_guard lock(logMutex);
        // Lines of the earlier case are still in the list, so the password of this one is looked
        // for in both.
        for (const std::string& line : logLines) {
            EXPECT_EQ(line.find(WideToUtf8(c.password)), std::string::npos) << line;
        }
    }
}

TEST_F(FileDownloaderTest, ProxyOfTheOtherSchemeIsNotUsed) {
    LoopbackHttpServer proxy;
    auto downloader = MakeDownloader("https://127.0.0.1:" + std::to_string(server_.Port()) + "/f");
    // The proxy is registered for http while the URL is https, so the connection has to bypass it.
    downloader->SetProxyServer(u"127.0.0.1", proxy.Port(), 0);
    downloader->Start();

    // The plain server cannot speak TLS, so the handshake fails on the direct connection.
    EXPECT_EQ(listener_.WaitForOutcome(),
              "failed: An error occurred in the secure channel support");
    EXPECT_TRUE(proxy.Requests().empty());
    std::lock_guard lock(logMutex);
    // The leading 3 is the level that RecordLog puts before the text. The line also shows that
    // host, port and scheme number are logged as given.
    EXPECT_NE(std::find(logLines.begin(), logLines.end(),
                        "3 FileDownloader::SetProxyServer( 127.0.0.1, " +
                            std::to_string(proxy.Port()) + ", 0 )"),
              logLines.end());
}

TEST_F(FileDownloaderTest, WithoutANamedProxyTheEnvironmentsProxyIsUsed) {
    LoopbackHttpServer proxy;
    proxy.SetResponse("/file", FileResponse("via environment proxy"));
    // This must come after SetUp, which clears the variable, and before the download starts. The
    // origin has nothing scripted for the path, so the body can come only from the proxy.
    setenv("http_proxy", proxy.Url("").c_str(), 1);

    EXPECT_EQ(Download(server_.Url("/file")), "completed");
    EXPECT_EQ(ReadWholeFile(target_), "via environment proxy");
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(FileDownloaderTest, DownloadedSizeIsTheTargetsElseThePartsElseZero) {
    const std::u16string target = Utf8ToWide(target_);
    EXPECT_EQ(GetDownloadedFileSize(target), 0u);
    WriteFile(part_, "12345", 0);
    EXPECT_EQ(GetDownloadedFileSize(target), 5u);
    WriteFile(target_, "12", 0);
    // The target wins although the part beside it is larger, 2 bytes against 5.
    EXPECT_EQ(GetDownloadedFileSize(target), 2u);
}

}  // namespace
}  // namespace qnd
