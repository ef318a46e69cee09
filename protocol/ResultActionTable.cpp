/*
 * Maps scan results to actions, with Block as the answer for a result that has no entry. A new
 * table starts with the defaults. AddDefaults can also run on a table that was read: it fills
 * gaps, leaves existing entries for the default results alone and removes those of the results
 * listed as having none.
 */
#include "protocol/ResultActionTable.h"

namespace qnd {

namespace {

struct DefaultEntry {
    ScanResultCode code;
    // The default entries all block, so this flag is the only setting that differs between them.
    bool sendNotification;
};

constexpr DefaultEntry kDefaultEntries[] = {
    {ScanResultCode::Infected, true},   {ScanResultCode::Suspicious, true},
    {ScanResultCode::Corrupted, false}, {ScanResultCode::AccessDenied, false},
    {ScanResultCode::Failure, true},    {ScanResultCode::PasswordProtected, false},
};

// The defaults hold no entry for these.
constexpr ScanResultCode kResultsWithoutEntry[] = {
    ScanResultCode::Clean,    ScanResultCode::Disinfected, ScanResultCode::NotScanned,
    ScanResultCode::Canceled, ScanResultCode::Skipped,
};

uint32_t KeyOf(ScanResultCode code) {
    return static_cast<uint32_t>(code);
}

}  // namespace

ResultActionTable::ResultActionTable() {
    AddDefaults();
}

void ResultActionTable::AddDefaults() {
    for (const DefaultEntry& entry : kDefaultEntries) {
        Insert({.ResultCode = static_cast<int32_t>(entry.code),
                .PlanName = {},
                .Action = ScanAction::Block,
                .SendNotification = entry.sendNotification});
    }
    for (const ScanResultCode code : kResultsWithoutEntry) {
        // Matters for a filled table, since erasing an absent key does nothing.
        Entries.erase(KeyOf(code));
    }
}

void ResultActionTable::Insert(const ResultActionEntry& entry) {
    // emplace leaves an existing entry untouched, so a stored action for Infected survives
    // AddDefaults.
    Entries.emplace(static_cast<uint32_t>(entry.ResultCode), entry);
}

int32_t ResultActionTable::ActionFor(int32_t result) const {
    const auto entry = Entries.find(static_cast<uint32_t>(result));
    return static_cast<int32_t>(entry != Entries.end() ? entry->second.Action : ScanAction::Block);
}

}  // namespace qnd
