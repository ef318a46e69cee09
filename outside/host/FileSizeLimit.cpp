/*
 * Lowers the process's soft file size limit and ignores SIGXFSZ, keeping the earlier state of both
 * for the destructor.
 */
#include "outside/host/FileSizeLimit.h"

#include <stdexcept>

namespace qnd {

FileSizeLimit::FileSizeLimit(uint64_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (::getrlimit(RLIMIT_FSIZE, &previousLimit_) != 0 ||
        ::sigaction(SIGXFSZ, &ignore, &previousAction_) != 0) {
        throw std::runtime_error("the file size limit cannot be set");
    }
    // The hard limit is carried over unchanged, so the soft one can be raised again later.
    rlimit limit = previousLimit_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    // A constructor that throws gets no destructor call, so the signal's handling is put back
    // here.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        ::sigaction(SIGXFSZ, &previousAction_, nullptr);
        throw std::runtime_error("the file size limit cannot be set");
    }
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previousLimit_);
    ::sigaction(SIGXFSZ, &previousAction_, nullptr);
}

}  // namespace qnd
