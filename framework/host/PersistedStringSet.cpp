/*
 * Serialises the case-insensitive set to a message stream and fills it from other sets. Filling
 * from a stream or a case-sensitive set goes through Insert, so texts that differ only in case
 * collapse into one.
 */
#include "framework/host/PersistedStringSet.h"

namespace qnd {

void PersistedStringSet::Write(MessageStream& stream) const {
    stream.WriteUInt32(static_cast<uint32_t>(entries_.size()));
    for (const auto& entry : entries_) {
        stream.WriteWideString(entry);
    }
}

void PersistedStringSet::Read(MessageStream& stream) {
    entries_.clear();
    // Taken as signed, a count of 0x80000000 or more turns negative and no entry is read.
    const auto count = static_cast<int32_t>(stream.ReadUInt32());
    for (int32_t i = 0; i < count; ++i) {
        std::u16string entry;
        ReadWideStringInto(stream, entry);
        Insert(entry);
    }
}

void PersistedStringSet::AssignFromStringSet(const std::set<std::u16string>& texts) {
    entries_.clear();
    for (const auto& text : texts) {
        Insert(text);
    }
}

void PersistedStringSet::AssignFrom(const PersistedStringSet& other) {
    if (&other != this) {
        entries_ = other.entries_;
    }
}

}  // namespace qnd
