#include "framework/util/ReadWriteLock.h"

namespace qnd {

void ReadWriteLock::LockRead() {
    std::lock_guard entry(mutex_);
    ++readerCount_;
    noReaders_.Reset();
}

void ReadWriteLock::UnlockRead() {
    if (--readerCount_ == 0) {
        noReaders_.Set();
    }
}

// The mutex keeps new readers out, so the count can only fall while the writer waits. The event
// is reset before each look at the count: a stale signal costs one more look, and the last
// reader's signal cannot be lost.
void ReadWriteLock::LockWrite() {
    mutex_.lock();
    for (;;) {
        noReaders_.Reset();
        if (readerCount_ == 0) {
            return;
        }
        noReaders_.Wait();
    }
}

void ReadWriteLock::UnlockWrite() {
    mutex_.unlock();
}

}  // namespace qnd
