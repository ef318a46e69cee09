/*
 * Keeps names, host identifiers and values in parallel arrays that share one index, the number of
 * the enumerator. Calls that start from a name find that index by a linear search that ignores
 * case.
 */
#include "scanner/statistics/StatisticsCounters.h"

#include <optional>

#include "framework/host/StatisticsRegistration.h"
#include "platform/WideChar.h"

namespace qnd {
namespace {

size_t IndexOf(StatisticsCounter counter) {
    return static_cast<size_t>(counter);
}

std::optional<size_t> IndexOfName(std::u16string_view name) {
    for (size_t index = 0; index < kStatisticsCounterCount; ++index) {
        if (EqualsNoCase(name, kStatisticsCounterTexts[index].name)) {
            return index;
        }
    }
    return std::nullopt;
}

}  // namespace

// The order must match StatisticsCounter, since nothing else ties a text to its counter: SmtpScans
// is 3, and entry 3 is SMTP Scans.
const std::array<StatisticsCounterText, kStatisticsCounterCount> kStatisticsCounterTexts = {{
    {u"HTTP Scans", u"The number of HTTP transfers scanned"},
    {u"HTTP Scans in progress", u"The number of HTTP transfers currently being scanned"},
    {u"HTTP Infected", u"The number of HTTP transfers infected"},
    {u"SMTP Scans", u"The number of SMTP transfers scanned"},
    {u"SMTP Scans in progress", u"The number of SMTP transfers currently being scanned"},
    {u"SMTP Infected", u"The number of SMTP transfers infected"},
    {u"POP3 Scans", u"The number of POP3 transfers scanned"},
    {u"POP3 Scans in progress", u"The number of POP3 transfers currently being scanned"},
    {u"POP3 Infected", u"The number of POP3 transfers infected"},
}};

void StatisticsCounters::Change(StatisticsCounter counter, int64_t change) {
    const size_t index = IndexOf(counter);
    // Passes the address of the slot, not its value, so the host can apply the change there. The
    // identifier is loaded atomically because AssignId may store it meanwhile.
    ChangeCounter(ids_[index].load(), &values_[index], change);
}

uint64_t StatisticsCounters::Value(StatisticsCounter counter) const {
    // atomic_ref needs a non-const object even for a load, which is why values_ is mutable.
    return std::atomic_ref<Storage>(values_[IndexOf(counter)]).load();
}

bool StatisticsCounters::AssignId(std::u16string_view name, CounterId id) {
    const std::optional<size_t> index = IndexOfName(name);
    if (!index) {
        return false;
    }
    ids_[*index].store(id);
    return true;
}

uint64_t StatisticsCounters::ValueByName(std::u16string_view name) const {
    const std::optional<size_t> index = IndexOfName(name);
    return index ? std::atomic_ref<Storage>(values_[*index]).load() : 0;
}

}  // namespace qnd
