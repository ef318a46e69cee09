// An ordered list of HTTP-style header fields; names compare without regard to case and may
// repeat.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "framework/host/MessageStream.h"

namespace qnd {

struct HeaderField {
    std::u16string name;
    std::u16string value;
};

class HeaderList {
  public:
    void Add(std::u16string_view name, std::u16string_view value);
    void AddInt(std::u16string_view name, int32_t number);
    // An empty value removes every field of the name; otherwise the first field of the name
    // takes the value, or a field is appended.
    void Set(std::u16string_view name, std::u16string_view value);
    void SetInt(std::u16string_view name, int32_t number);
    void Remove(std::u16string_view name);
    // Every field of the name takes the value; nothing is added.
    void Replace(std::u16string_view name, std::u16string_view value);
    bool Contains(std::u16string_view name) const;
    // The values of the name joined with ", ".
    std::u16string GetValues(std::u16string_view name) const;
    // Appends the other list's fields of the name; true when there was one.
    bool AddFrom(std::u16string_view name, const HeaderList& other);
    // Set for every field of the other list, in its order.
    void Merge(const HeaderList& other);

    // "name: value\r\n" per field and a final "\r\n". Line breaks inside names and values are
    // left out, so no field can add lines of its own.
    std::u16string Build() const;
    // Rebuilds the list from a header block; false for a line without a colon or a last line
    // without its line end (the fields before it stay). Empty lines are skipped.
    bool Parse(std::u16string_view text);

    void WriteTo(MessageStream& stream) const;
    // Replaces the list only when the whole list was read; a damaged stream raises
    // MessageStreamError and leaves it as it was.
    void ReadFrom(MessageStream& stream);

    const std::vector<HeaderField>& Fields() const { return fields_; }
    size_t Size() const { return fields_.size(); }

  private:
    std::vector<HeaderField> fields_;
};

}  // namespace qnd
