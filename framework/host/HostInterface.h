// The module-wide copy of one interface the host offers: its entry points, its bound flag and
// its ready flag, with the forwarding helpers every forwarder is built on.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace qnd {

enum class BoundFlag { kNone, kKept };

class HostInterface {
  public:
    static constexpr size_t kMaxEntries = 77;

    constexpr HostInterface(const char16_t* name, size_t entryCount, BoundFlag boundFlag)
        : name_(name), entryCount_(entryCount), keepsBoundFlag_(boundFlag == BoundFlag::kKept) {}

    HostInterface(const HostInterface&) = delete;
    HostInterface& operator=(const HostInterface&) = delete;

    const char16_t* Name() const { return name_; }
    size_t EntryCount() const { return entryCount_; }

    // Copies the entries the record supplies and leaves the others null; a null record withdraws
    // the interface. A record too small for its head is ignored. Runs on the notification thread.
    void Bind(const void* record);

    // False only for an interface that keeps a bound flag and is not bound.
    bool IsBound() const { return !keepsBoundFlag_ || bound_.load(); }

    bool IsReady() const { return ready_.load() != 0; }
    void SetReady() { ready_.store(1); }

    // The entry's pointer, read once; null when the entry or the interface is missing.
    template <class Entry>
    Entry EntryAt(size_t index) const {
        if (!IsBound() || index >= entryCount_) {
            return nullptr;
        }
        return reinterpret_cast<Entry>(entries_[index].load());
    }

    // Calls the entry, or returns the fixed result when it is missing.
    template <class Entry, class Result, class... Args>
    Result Forward(size_t index, Result fixed, Args... args) const {
        const Entry entry = EntryAt<Entry>(index);
        return entry == nullptr ? fixed : entry(args...);
    }

    // The same for entries without a result.
    template <class Entry, class... Args>
    void ForwardVoid(size_t index, Args... args) const {
        if (const Entry entry = EntryAt<Entry>(index)) {
            entry(args...);
        }
    }

  private:
    void Clear();

    const char16_t* name_;
    size_t entryCount_;
    bool keepsBoundFlag_;
    std::atomic<uint8_t> bound_{0};
    std::atomic<uint8_t> ready_{0};
    std::array<std::atomic<uintptr_t>, kMaxEntries> entries_{};
};

}  // namespace qnd
