// What a FileDownloader tells its caller; every call comes on the downloader's worker thread.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

class FileDownloadListener {
  public:
    virtual ~FileDownloadListener() = default;
    // The file is in place, or the server said it had not changed.
    virtual void OnCompleted() = 0;
    virtual void OnFailed(const std::u16string& message) = 0;
    // The whole file's size, including what an earlier attempt already fetched.
    virtual void OnTotalSize(uint64_t bytes) = 0;
    // Bytes of the file on disk so far.
    virtual void OnProgress(uint64_t bytes) = 0;
};

}  // namespace qnd
