// A limit on the size of every file the process writes, as a full disk or a quota sets one: a
// write that would pass it writes what fits, the next write fails (EFBIG), and SIGXFSZ is ignored
// so that the process lives on. For a test process only: the limit and the signal's handling
// before it come back when it ends.
#pragma once

#include <signal.h>
#include <sys/resource.h>

#include <cstdint>

namespace qnd {

class FileSizeLimit {
  public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previousLimit_{};
    struct sigaction previousAction_ {};
};

}  // namespace qnd
