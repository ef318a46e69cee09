// A set of texts that ignores case, as kept in settings and sent between the components.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "framework/host/MessageStream.h"
#include "platform/WideChar.h"

namespace qnd {

class PersistedStringSet {
  public:
    using EntrySet = std::set<std::u16string, NoCaseLess>;

    const EntrySet& Entries() const { return entries_; }
    // A text already present in any case keeps the spelling it was first inserted with.
    bool Insert(std::u16string_view text) { return entries_.emplace(text).second; }
    bool Contains(std::u16string_view text) const { return entries_.contains(text); }
    void Clear() { entries_.clear(); }

    // The count (32-bit), then every entry as wide text in set order.
    void Write(MessageStream& stream) const;
    // Raises MessageStreamError when the stream holds fewer texts than its count; the set then
    // holds the entries read so far.
    void Read(MessageStream& stream);

    void AssignFromStringSet(const std::set<std::u16string>& texts);
    void AssignFrom(const PersistedStringSet& other);

  private:
    EntrySet entries_;
};

}  // namespace qnd
