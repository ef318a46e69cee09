/*
 * Reads single text fields of a user through one template that serves both the wide and the 8-bit
 * record. A lookup fetches the record, picks the field, copies its text and gives the record back.
 * The user handle is not released here and stays the caller's concern.
 */
#include "framework/host/UserLookup.h"

#include <memory>

#include "framework/host/UDB.h"
#include "platform/WideChar.h"

namespace qnd {
namespace {

constexpr char16_t kAnonymousSid[] = u"S-1-0-0";

// The overloads choose the host call by record type, which lets FetchField be written once.
uint32_t GetRecord(UserHandle user, UserRecord** record) {
    return UDB::GetUser(user, record);
}
uint32_t GetRecord(UserHandle user, UserRecordA** record) {
    return UDB::GetUserA(user, record);
}

// Each record form must go back through the free call that matches the call it came from.
struct RecordFreer {
    void operator()(UserRecord* record) const { UDB::FreeUser(record); }
    void operator()(UserRecordA* record) const { UDB::FreeUserA(record); }
};

template <class Record, class Char>
const Char* FieldOf(const Record& record, UserField field) {
    switch (field) {
        case UserField::kText04:
            return record.text04;
        case UserField::kText08:
            return record.text08;
        case UserField::kSecurityIdentifier:
            return record.securityIdentifier;
        case UserField::kName:
            return record.name;
        case UserField::kText1C:
            return record.text1C;
    }
    // Reached only for a number outside the enumeration; FetchField then reads it as an empty
    // text.
    return nullptr;
}

template <class Record, class Char>
bool FetchField(UserHandle user, UserField field, std::basic_string<Char>& text) {
    Record* raw = nullptr;
    // Success needs both status 0 and a record.
    if (GetRecord(user, &raw) != 0 || raw == nullptr) {
        return false;
    }
    // The record goes back to the host however the copy ends.
    const std::unique_ptr<Record, RecordFreer> record(raw);
    // This copies only the pointers. The texts still belong to the host's record, so they must be
    // copied before that record is freed.
    const Record copy = *record;
    const Char* const value = FieldOf<Record, Char>(copy, field);
    // A string must not be built from null, hence the test. Building it in a local first keeps the
    // caller's text unchanged if the allocation throws.
    std::basic_string<Char> copied = value == nullptr ? std::basic_string<Char>() : value;
    text = std::move(copied);
    return true;
}

}  // namespace

bool FetchUserField(UserHandle user, UserField field, std::u16string& text) {
    return FetchField<UserRecord>(user, field, text);
}

bool FetchUserFieldA(UserHandle user, UserField field, std::string& text) {
    return FetchField<UserRecordA>(user, field, text);
}

bool FetchUserName(UserHandle user, std::u16string& name) {
    return FetchUserField(user, UserField::kName, name);
}

bool FetchUserNameA(UserHandle user, std::string& name) {
    return FetchUserFieldA(user, UserField::kName, name);
}

bool FetchUserSid(UserHandle user, std::u16string& sid) {
    return FetchUserField(user, UserField::kSecurityIdentifier, sid);
}

bool FetchUserSidA(UserHandle user, std::string& sid) {
    return FetchUserFieldA(user, UserField::kSecurityIdentifier, sid);
}

// A failed lookup also gives false, so false does not prove that the user is known.
bool IsAnonymousUser(UserHandle user) {
    std::u16string sid;
    return FetchUserSid(user, sid) && EqualsNoCase(sid, kAnonymousSid);
}

}  // namespace qnd
