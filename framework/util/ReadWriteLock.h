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

class ReadLockGuard {
  public:
    explicit ReadLockGuard(ReadWriteLock& lock) : lock_(lock) { lock_.LockRead(); }
    ~ReadLockGuard() { lock_.UnlockRead(); }
    ReadLockGuard(const ReadLockGuard&) = delete;
    ReadLockGuard& operator=(const ReadLockGuard&) = delete;

  private:
    ReadWriteLock& lock_;
};

class WriteLockGuard {
  public:
    explicit WriteLockGuard(ReadWriteLock& lock) : lock_(lock) { lock_.LockWrite(); }
    ~WriteLockGuard() { lock_.UnlockWrite(); }
    WriteLockGuard(const WriteLockGuard&) = delete;
    WriteLockGuard& operator=(const WriteLockGuard&) = delete;

  private:
    ReadWriteLock& lock_;
};

}  // namespace qnd
