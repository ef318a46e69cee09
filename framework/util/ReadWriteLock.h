// Many readers or one writer. The writer's mutex is re-entrant, so a thread holding the write
// lock may take the read or write lock again; a thread holding only a read lock must not ask
// for the write lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/ManualResetEvent.h"

namespace qnd {

class ReadWriteLock {
  public:
    ReadWriteLock() = default;
    ReadWriteLock(const ReadWriteLock&) = delete;
    ReadWriteLock& operator=(const ReadWriteLock&) = delete;

    void LockRead();
    // Never takes the mutex, so a reader can always leave while a writer waits.
    void UnlockRead();
    void LockWrite();
    void UnlockWrite();

  private:
    std::atomic<int32_t> readerCount_{0};
    ManualResetEvent noReaders_{true};
    std::recursive_mutex mutex_;
};

// Holds one side of a ReadWriteLock for one scope.
template <void (ReadWriteLock::*Lock)(), void (ReadWriteLock::*Unlock)()>
class ReadWriteLockGuard {
  public:
    explicit ReadWriteLockGuard(ReadWriteLock& lock) : lock_(lock) { (lock_.*Lock)(); }
    ~ReadWriteLockGuard() { (lock_.*Unlock)(); }
    ReadWriteLockGuard(const ReadWriteLockGuard&) = delete;
    ReadWriteLockGuard& operator=(const ReadWriteLockGuard&) = delete;

  private:
    ReadWriteLock& lock_;
};

using ReadLockGuard = ReadWriteLockGuard<&ReadWriteLock::LockRead, &ReadWriteLock::UnlockRead>;
using WriteLockGuard = ReadWriteLockGuard<&ReadWriteLock::LockWrite, &ReadWriteLock::UnlockWrite>;

}  // namespace qnd
