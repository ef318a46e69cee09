/*
 * Starts threads that compete for one ReadWriteLock and observes who gets in and when. Events
 * report that a thread has passed the lock: a short wait that times out shows it is blocked, and a
 * wait of up to ten seconds shows it got through. The guards release the lock at the end of their
 * scope, while direct lock and unlock calls are used where a test must choose the moment.
 */
#include "framework/util/ReadWriteLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/ManualResetEvent.h"

namespace qnd {
namespace {

using namespace std::chrono_literals;

// Long enough for a blocked thread to have got as far as it can.
constexpr auto kSettle = 50ms;

TEST(ReadWriteLock, WriterWaitsForEveryReader) {
    ReadWriteLock lock;
    lock.LockRead();
    lock.LockRead();
    ManualResetEvent written;
    std::thread writer([&] {
        WriteLockGuard guard(lock);
        written.Set();
    });
    EXPECT_FALSE(written.WaitFor(kSettle));
    lock.UnlockRead();
    // One of the two read locks is still held, so the writer must go on waiting.
    EXPECT_FALSE(written.WaitFor(kSettle));
    lock.UnlockRead();
    EXPECT_TRUE(written.WaitFor(10s));
    writer.join();
}

TEST(ReadWriteLock, ReaderArrivingWhileAWriterWaitsBlocksUntilTheWriterIsDone) {
    ReadWriteLock lock;
    lock.LockRead();
    std::atomic<bool> writerInside{false};
    ManualResetEvent releaseWriter;
    std::thread writer([&] {
        WriteLockGuard guard(lock);
        writerInside = true;
        releaseWriter.Wait();
        // This is cleared while the guard still holds the lock, so a reader that waits properly
        // can only see false.
        writerInside = false;
    });
    std::this_thread::sleep_for(kSettle);  // the writer now holds the mutex and waits for us
    ManualResetEvent read;
    // It starts as true, so the final check also fails if the reader never stored what it saw.
    std::atomic<bool> sawWriter{true};
    std::thread reader([&] {
        ReadLockGuard guard(lock);
        sawWriter = writerInside.load();
        read.Set();
    });
    EXPECT_FALSE(read.WaitFor(kSettle));
    lock.UnlockRead();
    // Giving up the read lock lets the writer in, not the reader, which stays blocked until the
    // writer leaves.
    EXPECT_FALSE(read.WaitFor(kSettle));
    releaseWriter.Set();
    EXPECT_TRUE(read.WaitFor(10s));
    EXPECT_FALSE(sawWriter);
    writer.join();
    reader.join();
}

TEST(ReadWriteLock, ReadersShareTheLock) {
    ReadWriteLock lock;
    // The main thread keeps this lock to the end of the test, so the other reader can only succeed
    // by sharing.
    ReadLockGuard first(lock);
    ManualResetEvent read;
    std::thread reader([&] {
        ReadLockGuard second(lock);
        read.Set();
    });
    EXPECT_TRUE(read.WaitFor(10s));
    reader.join();
}

TEST(ReadWriteLock, WriteLockHolderMayLockAgain) {
    ReadWriteLock lock;
    lock.LockWrite();
    {
        // The thread that holds the write lock may take both kinds again without blocking itself,
        // and releasing the inner ones must not release the outer one.
        WriteLockGuard inner(lock);
        ReadLockGuard read(lock);
    }
    { ReadLockGuard read(lock); }
    ManualResetEvent written;
    std::thread other([&] {
        WriteLockGuard guard(lock);
        written.Set();
    });
    EXPECT_FALSE(written.WaitFor(kSettle));  // the outer write lock is still held
    lock.UnlockWrite();
    EXPECT_TRUE(written.WaitFor(10s));
    other.join();
}

TEST(ReadWriteLock, WritersExcludeReadersAndWritersUnderLoad) {
    ReadWriteLock lock;
    std::atomic<int> readersInside{0};
    std::atomic<int> writersInside{0};
    std::atomic<bool> overlap{false};
    // A plain int is enough because it changes only under the write lock. Four writers with 500
    // rounds each must give 2000; a lost increment would show that two were inside together.
    int written = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                ReadLockGuard guard(lock);
                ++readersInside;
                overlap = overlap || writersInside != 0;
                --readersInside;
            }
        });
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                WriteLockGuard guard(lock);
                overlap = overlap || ++writersInside != 1 || readersInside != 0;
                ++written;
                --writersInside;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(overlap);
    EXPECT_EQ(written, 2000);
}

}  // namespace
}  // namespace qnd
