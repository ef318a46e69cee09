#include "framework/host/HeaderList.h"

#include <algorithm>

#include "platform/TextConversion.h"
#include "platform/WideChar.h"

namespace qnd {

namespace {

// The digits and minus sign of std::to_string are ASCII, so the UTF-8 conversion keeps them as
// they are.
std::u16string DecimalText(int32_t number) {
    return Utf8ToWide(std::to_string(number));
}

// Drops the two line break characters and closes the gap: "a\r\nb" is appended as "ab". Build
// applies it on output, so the stored field keeps its breaks.
void AppendWithoutLineBreaks(std::u16string& target, std::u16string_view text) {
    std::copy_if(text.begin(), text.end(), std::back_inserter(target),
                 [](char16_t c) { return c != u'\r' && c != u'\n'; });
}

}  // namespace

void HeaderList::Add(std::u16string_view name, std::u16string_view value) {
    fields_.push_back({std::u16string(name), std::u16string(value)});
}

void HeaderList::AddInt(std::u16string_view name, int32_t number) {
    Add(name, DecimalText(number));
}

void HeaderList::Set(std::u16string_view name, std::u16string_view value) {
    if (value.empty()) {
        Remove(name);
        return;
    }
    auto found = std::find_if(fields_.begin(), fields_.end(), [&](const HeaderField& field) {
        return EqualsNoCase(field.name, name);
    });
    if (found == fields_.end()) {
        Add(name, value);
    } else {
        // Only the first match changes; later fields of the same name keep their old values.
        found->value = value;
    }
}

void HeaderList::SetInt(std::u16string_view name, int32_t number) {
    // Decimal text is never empty, so this call cannot turn into a removal; 0 is stored as "0".
    Set(name, DecimalText(number));
}

void HeaderList::Remove(std::u16string_view name) {
    std::erase_if(fields_,
                  [&](const HeaderField& field) { return EqualsNoCase(field.name, name); });
}

// Unlike Set, an empty value is stored here and the fields stay in the list.
void HeaderList::Replace(std::u16string_view name, std::u16string_view value) {
    for (auto& field : fields_) {
        if (EqualsNoCase(field.name, name)) {
            field.value = value;
        }
    }
}

bool HeaderList::Contains(std::u16string_view name) const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [&](const HeaderField& field) { return EqualsNoCase(field.name, name); });
}

std::u16string HeaderList::GetValues(std::u16string_view name) const {
    std::u16string values;
    for (const auto& field : fields_) {
        if (EqualsNoCase(field.name, name)) {
            // The test looks at the text so far, not at a field count: the values "", "a", "" give
            // "a, ".
            if (!values.empty()) {
                values += u", ";
            }
            values += field.value;
        }
    }
    return values;
}

bool HeaderList::AddFrom(std::u16string_view name, const HeaderList& other) {
    bool found = false;
    for (const auto& field : other.fields_) {
        if (EqualsNoCase(field.name, name)) {
            // The new field takes the caller's spelling of the name, not the other list's.
            Add(name, field.value);
            found = true;
        }
    }
    return found;
}

void HeaderList::Merge(const HeaderList& other) {
    for (const auto& field : other.fields_) {
        // Going through Set means that repeated names collapse and empty values delete: merging A:
        // 1 and A: 2 into an empty list leaves only A: 2.
        Set(field.name, field.value);
    }
}

std::u16string HeaderList::Build() const {
    // Two units for the closing line end and four per field for ": " and "\r\n". One field Host
    // with value a needs 2 + 4 + 1 + 4 = 11; dropped line breaks can only make the block shorter.
    size_t length = 2;
    for (const auto& field : fields_) {
        length += field.name.size() + field.value.size() + 4;
    }
    std::u16string block;
    block.reserve(length);
    for (const auto& field : fields_) {
        AppendWithoutLineBreaks(block, field.name);
        block += u": ";
        AppendWithoutLineBreaks(block, field.value);
        block += u"\r\n";
    }
    block += u"\r\n";
    return block;
}

// Reads one character at a time: Name collects up to the colon, Gap skips white space, Value
// collects up to '\n'. For "A: b\r\n" the space is skipped, b starts the value, '\r' is dropped
// and '\n' adds the field.
bool HeaderList::Parse(std::u16string_view text) {
    enum class State { Name, Gap, Value };
    fields_.clear();
    State state = State::Name;
    std::u16string name, value;
    name.reserve(64);
    value.reserve(2048);
    auto endField = [&] {
        Add(name, value);
        name.clear();
        value.clear();
        state = State::Name;
    };
    for (char16_t c : text) {
        const bool lineBreak = c == u'\r' || c == u'\n';
        if (state == State::Name) {
            if (c == u':') {
                state = State::Gap;
            } else if (lineBreak && !name.empty()) {
                return false;
            } else if (!lineBreak) {
                name += c;
            }
        } else if (state == State::Gap) {
            // Tested before white space, so "A:\n" ends as a field with an empty value and does
            // not run on into the next line.
            if (c == u'\n') {
                endField();
            } else if (!IsWhiteSpace(c)) {
                value += c;
                state = State::Value;
            }
        } else if (c == u'\n') {
            endField();
        } else if (c != u'\r') {
            // Further colons and trailing spaces are part of the value.
            value += c;
        }
    }
    // Text that stops inside a field, such as "A: b", ends in Value and fails; empty text succeeds
    // with an empty list.
    return state == State::Name && name.empty();
}

void HeaderList::WriteTo(MessageStream& stream) const {
    stream.WriteUInt32(static_cast<uint32_t>(fields_.size()));
    for (const auto& field : fields_) {
        stream.WriteWideString(field.name);
        stream.WriteWideString(field.value);
    }
}

void HeaderList::ReadFrom(MessageStream& stream) {
    std::vector<HeaderField> fields;
    const auto count = static_cast<int32_t>(stream.ReadUInt32());
    // The count is signed here, so one with its top bit set runs no round and leaves an empty
    // list.
    for (int32_t i = 0; i < count; ++i) {
        HeaderField field;
        ReadWideStringInto(stream, field.name);
        ReadWideStringInto(stream, field.value);
        fields.push_back(std::move(field));
    }
    fields_ = std::move(fields);
}

}  // namespace qnd
