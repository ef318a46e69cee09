/*
 * Plays the host's user database and keeps account of what the component owes it. The host's table
 * points at static functions, which find the living fake through Active and pass the call on to
 * its private members. GetUser builds a record with separately allocated texts and remembers its
 * address, which FreeUser must be given back. NoteHandedOut and ReleaseUser move a count per
 * handle up and down, and the destructor reports what is left. One mutex guards the shared maps;
 * the methods that lock it do not call one another while holding it.
 */
#include "outside/host/UdbFake.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "framework/host/CallingConvention.h"
#include "outside/host/FakeHost.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// What the database answers for a handle it does not know.
constexpr uint32_t kUnknownUser = 2;

template <class Record>
constexpr bool kNarrow = std::is_same_v<Record, UserRecordA>;

// A heap copy of the text in the record's character width.
template <class Char>
Char* HeapText(const std::u16string& text) {
    std::basic_string<Char> converted;
    if constexpr (sizeof(Char) == 1) {
        converted = WideToUtf8(text);
    } else {
        converted = text;
    }
    // The extra character is the terminator: a three-letter name in a two-byte width takes 8
    // bytes. An empty text still gets a block of its own, not a null pointer.
    auto* const copy = static_cast<Char*>(std::malloc((converted.size() + 1) * sizeof(Char)));
    std::memcpy(copy, converted.c_str(), (converted.size() + 1) * sizeof(Char));
    return copy;
}

template <class Record>
void FreeTexts(const Record& record) {
    // Must name the same five texts that GetUser allocates, or a freed record would leak one. The
    // casts let both character widths share one list.
    for (const void* text :
         {static_cast<const void*>(record.text04), static_cast<const void*>(record.text08),
          static_cast<const void*>(record.securityIdentifier),
          static_cast<const void*>(record.name), static_cast<const void*>(record.text1C)}) {
        std::free(const_cast<void*>(text));
    }
}

}  // namespace

// Table entries are plain function pointers without an object, hence static members. The fake
// declares this template a friend so that it can reach the private methods.
template <class Record>
struct UdbEntries {
    static uint32_t QND_HOSTCALL GetUser(UserHandle handle, Record** record) {
        return UdbFake::Active().GetUser(handle, record);
    }
    static uint32_t QND_HOSTCALL FreeUser(Record* record) {
        UdbFake::Active().FreeUser(record);
        return 0;
    }
    static uint32_t QND_HOSTCALL ReleaseUser(UserHandle handle) {
        UdbFake::Active().ReleaseUser(handle);
        return 0;
    }
};

UdbFake::~UdbFake() {
    if (UnreleasedHandles() != 0) {
        FakeHost::ReportFault(std::to_string(UnreleasedHandles()) + " user handle(s) not released");
    }
    if (UnfreedRecords() != 0) {
        FakeHost::ReportFault(std::to_string(UnfreedRecords()) + " user record(s) not freed");
    }
}

void UdbFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[UDB::kGetUserA] = EntryOf(&UdbEntries<UserRecordA>::GetUser);
    entries[UDB::kGetUser] = EntryOf(&UdbEntries<UserRecord>::GetUser);
    entries[UDB::kFreeUserA] = EntryOf(&UdbEntries<UserRecordA>::FreeUser);
    entries[UDB::kFreeUser] = EntryOf(&UdbEntries<UserRecord>::FreeUser);
    // A release involves no record, so either instantiation would do for this entry.
    entries[UDB::kReleaseUser] = EntryOf(&UdbEntries<UserRecord>::ReleaseUser);
}

UserHandle UdbFake::AddUser(const User& user) {
    const std::lock_guard lock(mutex_);
    // Handles count up from 100 and are not reused, so none collides with 0, which NoteHandedOut
    // takes as no user.
    const UserHandle handle = nextHandle_++;
    users_[handle] = user;
    return handle;
}

UserHandle UdbFake::AddUser(const std::u16string& name, const std::u16string& securityIdentifier) {
    return AddUser(User{name, securityIdentifier, {}, {}, {}});
}

void UdbFake::NoteHandedOut(UserHandle user) {
    // Handing out the same handle twice makes two releases due.
    if (UdbFake* const fake = ActiveOrNull(); fake != nullptr && user != 0) {
        const std::lock_guard lock(fake->mutex_);
        ++fake->handedOut_[user];
    }
}

size_t UdbFake::UnreleasedHandles() const {
    const std::lock_guard lock(mutex_);
    size_t owed = 0;
    for (const auto& [user, count] : handedOut_) {
        owed += count;
    }
    return owed;
}

size_t UdbFake::UnfreedRecords() const {
    const std::lock_guard lock(mutex_);
    return records_.size();
}

size_t UdbFake::Releases(UserHandle user) const {
    const std::lock_guard lock(mutex_);
    const auto found = releases_.find(user);
    return found == releases_.end() ? 0 : found->second;
}

template <class Record>
uint32_t UdbFake::GetUser(UserHandle handle, Record** record) {
    RecordHostCall(kNarrow<Record> ? "UDB::GetUserA" : "UDB::GetUser");
    const std::lock_guard lock(mutex_);
    const auto found = users_.find(handle);
    // An unknown handle leaves the caller's pointer untouched and registers no record. Whether the
    // handle was handed out or already released plays no part here.
    if (found == users_.end()) {
        return kUnknownUser;
    }
    using Char = std::remove_cv_t<std::remove_pointer_t<decltype(Record::name)>>;
    const User& user = found->second;
    Record made{};
    made.size = sizeof made;
    made.text04 = HeapText<Char>(user.text04);
    made.text08 = HeapText<Char>(user.text08);
    made.securityIdentifier = HeapText<Char>(user.securityIdentifier);
    made.name = HeapText<Char>(user.name);
    made.text1C = HeapText<Char>(user.text1C);
    auto* const block = static_cast<Record*>(std::malloc(sizeof(Record)));
    std::memcpy(block, &made, sizeof made);
    // The address is the proof of origin that FreeUser looks for, and the set's size is the number
    // of records still owed.
    records_.insert(block);
    *record = block;
    return 0;
}

template <class Record>
void UdbFake::FreeUser(Record* record) {
    RecordHostCall(kNarrow<Record> ? "UDB::FreeUserA" : "UDB::FreeUser");
    const std::lock_guard lock(mutex_);
    // The address is looked up before the memory is read, so a foreign pointer or a second free is
    // reported without being dereferenced.
    if (records_.erase(record) == 0) {
        FakeHost::ReportFault("a user record the database never gave was freed");
        return;
    }
    Record copy;
    std::memcpy(&copy, record, sizeof copy);
    FreeTexts(copy);
    std::free(record);
}

void UdbFake::ReleaseUser(UserHandle handle) {
    RecordHostCall("UDB::ReleaseUser");
    const std::lock_guard lock(mutex_);
    // Counted even when the release turns out to be one too many, so Releases tells how often the
    // component called.
    ++releases_[handle];
    const auto owed = handedOut_.find(handle);
    if (owed == handedOut_.end() || owed->second == 0) {
        FakeHost::ReportFault("user handle " + std::to_string(handle) +
                              " released more often than handed out");
        return;
    }
    // With two handed out, the first release leaves 1, the second drops the entry and a third is
    // reported as a fault.
    if (--owed->second == 0) {
        handedOut_.erase(owed);
    }
}

}  // namespace qnd
