// The nine counters the component publishes to the host's statistics, with the identifiers the
// host gives them. The host applies every change to the counter's storage; the component only
// reads it.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/host/DataConsumer.h"

namespace qnd {

// In the order in which they are added to the host.
enum class StatisticsCounter : size_t {
    HttpScans,
    HttpInProgress,
    HttpInfected,
    SmtpScans,
    SmtpInProgress,
    SmtpInfected,
    Pop3Scans,
    Pop3InProgress,
    Pop3Infected,
};

inline constexpr size_t kStatisticsCounterCount = 9;

struct StatisticsCounterText {
    const char16_t* name;
    const char16_t* description;
};

// Names and descriptions in host order.
extern const std::array<StatisticsCounterText, kStatisticsCounterCount> kStatisticsCounterTexts;

class StatisticsCounters {
  public:
    // Hands the change to the host with the counter's identifier (0 while it has none).
    void Change(StatisticsCounter counter, int64_t change);
    // An atomic read: the host changes the storage from other threads.
    uint64_t Value(StatisticsCounter counter) const;

    // The counter whose name equals the text, ignoring case, gets the identifier; false when no
    // counter has that name.
    bool AssignId(std::u16string_view name, CounterId id);
    // 0 for a name that is no counter's.
    uint64_t ValueByName(std::u16string_view name) const;

  private:
    using Storage = uint64_t;
    alignas(std::atomic_ref<Storage>::required_alignment) mutable std::array<
        Storage, kStatisticsCounterCount> values_{};
    std::array<std::atomic<CounterId>, kStatisticsCounterCount> ids_{};
};

}  // namespace qnd
