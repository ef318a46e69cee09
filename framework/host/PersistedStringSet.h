// A set of texts that ignores case, as kept in settings and sent between the components.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "framework/host/MessageStream.h"
#include "framework/host/PersistenceProvider.h"
#include "platform/WideChar.h"

namespace qnd {

class PersistedStringSet {
  public:
    using EntrySet = std::set<std::u16string, NoCaseLess>;

    const EntrySet& Entries() const { return entries_; }
    // A text already present in any case keeps the spelling it was first inserted with.
    bool Insert(std::u16string_view text) { return entries_.emplace(text).second; }
    bool Contains(std::u16string_view text) const { return entries_.contains(text); }
    // Removes the entry in whatever case it is kept.
    bool Erase(std::u16string_view text) { return entries_.erase(std::u16string(text)) != 0; }
    void Clear() { entries_.clear(); }

    // The count (32-bit), then every entry as wide text in set order.
    void Write(MessageStream& stream) const;
    // Raises MessageStreamError when the stream holds fewer texts than its count; the set then
    // holds the entries read so far.
    void Read(MessageStream& stream);

    void AssignFromStringSet(const std::set<std::u16string>& texts);
    void AssignFrom(const PersistedStringSet& other);

    // One value per entry, named by it. Loading takes every value's name, whatever its type,
    // and returns the status that ended the enumeration; saving deletes the values of entries
    // that are gone.
    uint32_t LoadFromValueNames(SettingKey key);
    void SaveAsValueNames(SettingKey key) const;
    // One multi-string value; a missing or unreadable value loads as the empty set. The empty
    // text is not saved, since it would end the list. Saving returns the store's status.
    void LoadFromMultiString(SettingKey key, const char16_t* name);
    uint32_t SaveAsMultiString(SettingKey key, const char16_t* name) const;

  private:
    EntrySet entries_;
};

}  // namespace qnd
