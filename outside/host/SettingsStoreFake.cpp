/*
 * Answers the host's settings entries from a tree of keys in memory. Each entry function records
 * its call, returns at once if a failure was asked for, and otherwise hands over to the current
 * SettingsStoreFake with names in UTF-16. The store's methods take mutex_, turn the handle into a
 * path and walk it from root_, so a handle never points at a key itself. Put, PutString, PutDword
 * and ProtectKey reach the same tree by path and create missing keys. The private helpers take no
 * lock: their callers must already hold it.
 */
#include "outside/host/SettingsStoreFake.h"

#include <cstring>

#include "framework/host/CallingConvention.h"
#include "platform/TextConversion.h"

namespace qnd {
namespace {

// Answered when a pointer the call needs is null, such as a buffer without its size, or a size
// above 0 without data.
constexpr uint32_t kInvalidParameter = 87;
// Answered for a handle that is still open while its path no longer leads to a key; an unknown
// handle gets kSettingInvalidHandle instead.
constexpr uint32_t kKeyDeleted = 1018;

// A null name becomes the empty one, because a string must not be built from a null pointer.
std::u16string NameOf(const char16_t* name) {
    return name == nullptr ? u"" : name;
}

std::u16string NameOf(const char* name) {
    return Utf8ToWide(name);
}

template <class Char>
std::string EntryName(const char* entry) {
    // The 8-bit form goes by its own name in the log and in failures_: failing "SetValue" leaves
    // "SetValueA" working.
    return std::string(entry) + (sizeof(Char) == 1 ? "A" : "");
}

// Records the call and answers with the status asked for on demand, or 0.
template <class Char>
uint32_t Record(const char* entry, std::vector<std::u16string> texts = {}) {
    const std::string name = EntryName<Char>(entry);
    // Recorded before the failure is looked up, so a call made to fail is in the log too.
    FakeInterface::RecordHostCall("PersistenceProvider::" + name, std::move(texts));
    // FailureOf takes and releases mutex_ here, before the store's method locks it again. The
    // mutex is not recursive, so the two must not nest.
    return SettingsStoreFake::Current().FailureOf(name);
}

// Writes a number as decimal digits for the log. The digits are ASCII, so widening each char is
// enough.
std::u16string Number(uint64_t value) {
    const std::string text = std::to_string(value);
    return {text.begin(), text.end()};
}

// Copies a name with its terminator into a buffer of `units` characters, as the enumeration
// entries do: 234 when it does not fit, else the length without the terminator.
template <class Char>
uint32_t CopyName(const std::u16string& name, Char* buffer, uint32_t* units) {
    std::basic_string<Char> text;
    if constexpr (sizeof(Char) == 1) {
        // The 8-bit form counts UTF-8 bytes, so one character outside ASCII takes two or more
        // units.
        text = WideToUtf8(name);
    } else {
        text = name;
    }
    if (buffer == nullptr || units == nullptr) {
        return kInvalidParameter;
    }
    // The terminator needs room too: "Mail" with *units at 4 gives 5 > 4, and buffer and *units
    // stay untouched; with 5 it is copied and *units becomes 4.
    if (text.size() + 1 > *units) {
        return kSettingMoreData;
    }
    std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(Char));
    *units = static_cast<uint32_t>(text.size());
    return kSettingSuccess;
}

template <class Char>
uint32_t QND_HOSTCALL OpenKey(SettingKey parent, const Char* name, uint32_t create,
                              SettingKey* key) {
    // A status of 0 counts as false and lets the call go on; any other is returned before the
    // store is touched. The entries below begin the same way.
    if (const uint32_t failure = Record<Char>("OpenKey", {NameOf(name), Number(create)})) {
        return failure;
    }
    return SettingsStoreFake::Current().OpenKey(parent, NameOf(name), create != 0, key);
}

template <class Char>
uint32_t QND_HOSTCALL DeleteKey(SettingKey parent, const Char* name) {
    if (const uint32_t failure = Record<Char>("DeleteKey", {NameOf(name)})) {
        return failure;
    }
    return SettingsStoreFake::Current().DeleteKey(parent, NameOf(name));
}

// Takes no text, so there is a single form, recorded without the "A", as with QueryKeyInfo.
uint32_t QND_HOSTCALL CloseKey(SettingKey key) {
    if (const uint32_t failure = Record<char16_t>("CloseKey")) {
        return failure;
    }
    return SettingsStoreFake::Current().CloseKey(key);
}

template <class Char>
uint32_t QND_HOSTCALL QueryValue(SettingKey key, const Char* name, void* buffer, uint32_t* size,
                                 uint32_t* type) {
    // Taken for the log before the store overwrites *size with the value's length; a null size is
    // recorded as 0.
    const uint32_t offered = size == nullptr ? 0 : *size;
    if (const uint32_t failure = Record<Char>("QueryValue", {NameOf(name), Number(offered)})) {
        return failure;
    }
    return SettingsStoreFake::Current().QueryValue(key, NameOf(name), buffer, size, type);
}

template <class Char>
uint32_t QND_HOSTCALL SetValue(SettingKey key, const Char* name, const void* data, uint32_t size,
                               uint32_t type) {
    if (const uint32_t failure =
            Record<Char>("SetValue", {NameOf(name), Number(size), Number(type)})) {
        return failure;
    }
    return SettingsStoreFake::Current().SetValue(key, NameOf(name), data, size, type);
}

template <class Char>
uint32_t QND_HOSTCALL DeleteValue(SettingKey key, const Char* name) {
    if (const uint32_t failure = Record<Char>("DeleteValue", {NameOf(name)})) {
        return failure;
    }
    return SettingsStoreFake::Current().DeleteValue(key, NameOf(name));
}

uint32_t QND_HOSTCALL QueryKeyInfo(SettingKey key, uint32_t* subkeyCount, uint32_t* valueCount) {
    if (const uint32_t failure = Record<char16_t>("QueryKeyInfo")) {
        return failure;
    }
    return SettingsStoreFake::Current().QueryKeyInfo(key, subkeyCount, valueCount);
}

template <class Char>
uint32_t QND_HOSTCALL EnumKey(SettingKey key, uint32_t index, Char* name, uint32_t* units) {
    if (const uint32_t failure = Record<Char>("EnumKey", {Number(index)})) {
        return failure;
    }
    // The store hands out a copy in UTF-16, which CopyName then fits to the caller's character
    // type and buffer after the lock is released.
    std::u16string found;
    const uint32_t status = SettingsStoreFake::Current().SubkeyAt(key, index, found);
    return status != kSettingSuccess ? status : CopyName(found, name, units);
}

template <class Char>
uint32_t QND_HOSTCALL EnumValue(SettingKey key, uint32_t index, Char* name, uint32_t* units,
                                uint32_t* type, void* data, uint32_t* dataSize) {
    if (const uint32_t failure = Record<Char>("EnumValue", {Number(index)})) {
        return failure;
    }
    std::u16string found;
    SettingsStoreFake::StoredValue value;
    uint32_t status = SettingsStoreFake::Current().ValueAt(key, index, found, value);
    if (status == kSettingSuccess) {
        status = CopyName(found, name, units);
    }
    // A name that does not fit ends the call here, with type, data and *dataSize untouched.
    if (status != kSettingSuccess) {
        return status;
    }
    if (type != nullptr) {
        *type = value.type;
    }
    const auto bytes = static_cast<uint32_t>(value.bytes.size());
    // Data that does not fit is not copied in part, but name, type and length are still written.
    // For a 6-byte value with *dataSize at 4 the status is kSettingMoreData and *dataSize becomes
    // 6. Null data asks for the length alone.
    if (data != nullptr && (dataSize == nullptr || *dataSize < bytes)) {
        status = dataSize == nullptr ? kInvalidParameter : kSettingMoreData;
    } else if (data != nullptr && bytes > 0) {
        std::memcpy(data, value.bytes.data(), bytes);
    }
    if (dataSize != nullptr) {
        *dataSize = bytes;
    }
    return status;
}

}  // namespace

// Puts each entry's address at its index. The vector must already be large enough, since indexing
// does not grow it. The qnd:: is needed because a plain OpenKey would name the method here, not
// the entry function.
void SettingsStoreFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[PersistenceProvider::kOpenKeyA] = EntryOf(&qnd::OpenKey<char>);
    entries[PersistenceProvider::kOpenKey] = EntryOf(&qnd::OpenKey<char16_t>);
    entries[PersistenceProvider::kDeleteKeyA] = EntryOf(&qnd::DeleteKey<char>);
    entries[PersistenceProvider::kDeleteKey] = EntryOf(&qnd::DeleteKey<char16_t>);
    entries[PersistenceProvider::kCloseKey] = EntryOf(&qnd::CloseKey);
    entries[PersistenceProvider::kQueryValueA] = EntryOf(&qnd::QueryValue<char>);
    entries[PersistenceProvider::kQueryValue] = EntryOf(&qnd::QueryValue<char16_t>);
    entries[PersistenceProvider::kSetValueA] = EntryOf(&qnd::SetValue<char>);
    entries[PersistenceProvider::kSetValue] = EntryOf(&qnd::SetValue<char16_t>);
    entries[PersistenceProvider::kDeleteValueA] = EntryOf(&qnd::DeleteValue<char>);
    entries[PersistenceProvider::kDeleteValue] = EntryOf(&qnd::DeleteValue<char16_t>);
    entries[PersistenceProvider::kQueryKeyInfo] = EntryOf(&qnd::QueryKeyInfo);
    entries[PersistenceProvider::kEnumKeyA] = EntryOf(&qnd::EnumKey<char>);
    entries[PersistenceProvider::kEnumKey] = EntryOf(&qnd::EnumKey<char16_t>);
    entries[PersistenceProvider::kEnumValueA] = EntryOf(&qnd::EnumValue<char>);
    entries[PersistenceProvider::kEnumValue] = EntryOf(&qnd::EnumValue<char16_t>);
}

// Replaces type and bytes of a value already there. A name that differs only in case hits the same
// value, which keeps the spelling it was first stored with.
void SettingsStoreFake::Put(std::u16string_view path, std::u16string_view name, uint32_t type,
                            std::vector<unsigned char> bytes) {
    const std::lock_guard lock(mutex_);
    Create(Split(path)).values[std::u16string(name)] = {type, std::move(bytes)};
}

// Stores the text with its terminator: u"ab" gives (2 + 1) * 2 = 6 bytes, the last two left at
// zero by the vector's fill.
void SettingsStoreFake::PutString(std::u16string_view path, std::u16string_view name,
                                  std::u16string_view text) {
    std::vector<unsigned char> bytes((text.size() + 1) * sizeof(char16_t), 0);
    std::memcpy(bytes.data(), text.data(), text.size() * sizeof(char16_t));
    // Put takes mutex_ itself, so it must not be held here.
    Put(path, name, kSettingTypeString, std::move(bytes));
}

// The four bytes are kept in the machine's own byte order.
void SettingsStoreFake::PutDword(std::u16string_view path, std::u16string_view name,
                                 uint32_t value) {
    std::vector<unsigned char> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    Put(path, name, kSettingTypeDword, std::move(bytes));
}

// Returns a copy, which stays good after the lock is released. A missing key and a missing value
// both give nullopt.
std::optional<SettingsStoreFake::StoredValue> SettingsStoreFake::Get(
    std::u16string_view path, std::u16string_view name) const {
    const std::lock_guard lock(mutex_);
    const Key* const key = Find(Split(path));
    if (key == nullptr) {
        return std::nullopt;
    }
    const auto found = key->values.find(name);
    if (found == key->values.end()) {
        return std::nullopt;
    }
    return found->second;
}

// An empty path names the root, which is always there.
bool SettingsStoreFake::HasKey(std::u16string_view path) const {
    const std::lock_guard lock(mutex_);
    return Find(Split(path)) != nullptr;
}

// Counts handles, not keys: one key opened twice counts as two until both are closed, and handles
// to deleted keys count as well.
size_t SettingsStoreFake::OpenHandles() const {
    const std::lock_guard lock(mutex_);
    return handles_.size();
}

// Holds until the entry is given another status; 0 lets its calls through again.
void SettingsStoreFake::FailEntry(const std::string& entry, uint32_t status) {
    const std::lock_guard lock(mutex_);
    failures_[entry] = status;
}

// Keys above this one cannot be deleted either while it stands, because DeleteKey refuses a key
// with subkeys.
void SettingsStoreFake::ProtectKey(std::u16string_view path) {
    const std::lock_guard lock(mutex_);
    Create(Split(path)).undeletable = true;
}

uint32_t SettingsStoreFake::FailureOf(const std::string& entry) const {
    const std::lock_guard lock(mutex_);
    const auto found = failures_.find(entry);
    return found == failures_.end() ? kSettingSuccess : found->second;
}

// Makes a new handle for the parent's path plus the parts of the name. Several levels may be given
// at once: with a parent at A, the name B\C leads to A\B\C. An empty name gives another handle to
// the parent's own path.
uint32_t SettingsStoreFake::OpenKey(SettingKey parent, std::u16string_view name, bool create,
                                    SettingKey* key) {
    const std::lock_guard lock(mutex_);
    const Path* const parentPath = PathOf(parent);
    if (parentPath == nullptr || key == nullptr) {
        return kSettingInvalidHandle;
    }
    // A copy, because parentPath points at the parent's own entry in handles_, which must stay as
    // it is.
    Path path = *parentPath;
    for (auto& part : Split(name)) {
        path.push_back(std::move(part));
    }
    if (Find(path) == nullptr) {
        if (!create) {
            return kSettingFileNotFound;
        }
        Create(path);
    }
    // The number only counts up, so a closed handle does not come to mean another key. It starts
    // at 1, which leaves 0 for the null handle, the root.
    const uintptr_t handle = nextHandle_++;
    handles_[handle] = std::move(path);
    *key = reinterpret_cast<SettingKey>(handle);
    return kSettingSuccess;
}

uint32_t SettingsStoreFake::DeleteKey(SettingKey parent, std::u16string_view name) {
    const std::lock_guard lock(mutex_);
    uint32_t status = kSettingSuccess;
    Key* const parentKey = Resolve(parent, status);
    if (parentKey == nullptr) {
        return status;
    }
    // The name is looked up whole and not split, so only a direct child can be deleted.
    const auto found = parentKey->subkeys.find(name);
    if (found == parentKey->subkeys.end()) {
        return kSettingFileNotFound;
    }
    // Values do not stop the deletion but subkeys do, so a tree has to be deleted from its leaves
    // up.
    if (found->second->undeletable || !found->second->subkeys.empty()) {
        return kSettingAccessDenied;
    }
    // Open handles to this key stay in handles_. Resolve answers kKeyDeleted for them until a key
    // is created again at the same path, and CloseKey still accepts them.
    parentKey->subkeys.erase(found);
    return kSettingSuccess;
}

uint32_t SettingsStoreFake::CloseKey(SettingKey key) {
    const std::lock_guard lock(mutex_);
    // Closing a handle twice gives kSettingInvalidHandle the second time, and so does the null
    // handle, which is never in handles_.
    return handles_.erase(reinterpret_cast<uintptr_t>(key)) == 1 ? kSettingSuccess
                                                                 : kSettingInvalidHandle;
}

// Serves to ask for the length, with a null buffer, and to fetch the data. *size comes in as the
// room offered and goes out as the value's length, also with kSettingMoreData, so the caller can
// try again with enough room.
uint32_t SettingsStoreFake::QueryValue(SettingKey key, std::u16string_view name, void* buffer,
                                       uint32_t* size, uint32_t* type) const {
    const std::lock_guard lock(mutex_);
    uint32_t status = kSettingSuccess;
    const Key* const found = Resolve(key, status);
    if (found == nullptr) {
        return status;
    }
    const auto value = found->values.find(name);
    if (value == found->values.end()) {
        return kSettingFileNotFound;
    }
    // Checked before *size is read below; a null size is allowed only without a buffer.
    if (buffer != nullptr && size == nullptr) {
        return kInvalidParameter;
    }
    if (type != nullptr) {
        *type = value->second.type;
    }
    const auto bytes = static_cast<uint32_t>(value->second.bytes.size());
    if (buffer != nullptr && *size < bytes) {
        status = kSettingMoreData;
    } else if (buffer != nullptr && bytes > 0) {
        std::memcpy(buffer, value->second.bytes.data(), bytes);
    }
    if (size != nullptr) {
        *size = bytes;
    }
    return status;
}

uint32_t SettingsStoreFake::SetValue(SettingKey key, std::u16string_view name, const void* data,
                                     uint32_t size, uint32_t type) {
    const std::lock_guard lock(mutex_);
    uint32_t status = kSettingSuccess;
    Key* const found = Resolve(key, status);
    if (found == nullptr) {
        return status;
    }
    // Null data is allowed with size 0 and stores an empty value; with a larger size the range
    // below would start at null.
    if (data == nullptr && size > 0) {
        return kInvalidParameter;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    found->values[std::u16string(name)] = {type, {bytes, bytes + size}};
    return kSettingSuccess;
}

uint32_t SettingsStoreFake::DeleteValue(SettingKey key, std::u16string_view name) {
    const std::lock_guard lock(mutex_);
    uint32_t status = kSettingSuccess;
    Key* const found = Resolve(key, status);
    if (found == nullptr) {
        return status;
    }
    const auto value = found->values.find(name);
    if (value == found->values.end()) {
        return kSettingFileNotFound;
    }
    found->values.erase(value);
    return kSettingSuccess;
}

// Counts direct children only; an output that is not wanted may be null.
uint32_t SettingsStoreFake::QueryKeyInfo(SettingKey key, uint32_t* subkeyCount,
                                         uint32_t* valueCount) const {
    const std::lock_guard lock(mutex_);
    uint32_t status = kSettingSuccess;
    const Key* const found = Resolve(key, status);
    if (found == nullptr) {
        return status;
    }
    if (subkeyCount != nullptr) {
        *subkeyCount = static_cast<uint32_t>(found->subkeys.size());
    }
    if (valueCount != nullptr) {
        *valueCount = static_cast<uint32_t>(found->values.size());
    }
    return kSettingSuccess;
}

// Follows the map's order, by name without regard to case, not the order of creation. Deleting
// shifts the rest: of a, b and c, once a is gone index 0 is b, so a loop that deletes while
// counting up skips keys.
uint32_t SettingsStoreFake::SubkeyAt(SettingKey key, uint32_t index, std::u16string& name) const {
    const std::lock_guard lock(mutex_);
    uint32_t status = kSettingSuccess;
    const Key* const found = Resolve(key, status);
    if (found == nullptr) {
        return status;
    }
    if (index >= found->subkeys.size()) {
        return kSettingNoMoreItems;
    }
    name = std::next(found->subkeys.begin(), index)->first;
    return kSettingSuccess;
}

// Works over values as SubkeyAt does over subkeys, and copies the value out so that EnumValue can
// use it without the lock.
uint32_t SettingsStoreFake::ValueAt(SettingKey key, uint32_t index, std::u16string& name,
                                    StoredValue& value) const {
    const std::lock_guard lock(mutex_);
    uint32_t status = kSettingSuccess;
    const Key* const found = Resolve(key, status);
    if (found == nullptr) {
        return status;
    }
    if (index >= found->values.size()) {
        return kSettingNoMoreItems;
    }
    const auto entry = std::next(found->values.begin(), index);
    name = entry->first;
    value = entry->second;
    return kSettingSuccess;
}

SettingsStoreFake::Path SettingsStoreFake::Split(std::u16string_view path) {
    Path parts;
    while (!path.empty()) {
        const size_t end = path.find(u'\\');
        // Also true for npos, so the last part, with no separator after it, is taken before the
        // loop ends.
        if (end != 0) {
            parts.emplace_back(path.substr(0, end));
        }
        if (end == std::u16string_view::npos) {
            break;
        }
        path.remove_prefix(end + 1);
    }
    return parts;
}

// The pointer is good only while the caller holds mutex_, since a deletion frees the key.
const SettingsStoreFake::Key* SettingsStoreFake::Find(const Path& path) const {
    const Key* key = &root_;
    for (const auto& part : path) {
        const auto found = key->subkeys.find(part);
        if (found == key->subkeys.end()) {
            return nullptr;
        }
        key = found->second.get();
    }
    return key;
}

SettingsStoreFake::Key* SettingsStoreFake::Find(const Path& path) {
    return const_cast<Key*>(std::as_const(*this).Find(path));
}

// Walks like Find but adds what is missing; keys already there keep their values and subkeys.
SettingsStoreFake::Key& SettingsStoreFake::Create(const Path& path) {
    Key* key = &root_;
    for (const auto& part : path) {
        // Indexing adds a null pointer for a new name. It is filled at once, because Find follows
        // these pointers without a check.
        auto& child = key->subkeys[part];
        if (child == nullptr) {
            child = std::make_unique<Key>();
        }
        key = child.get();
    }
    return *key;
}

// Writes status only on failure, which is why the callers start it at kSettingSuccess.
const SettingsStoreFake::Key* SettingsStoreFake::Resolve(SettingKey key, uint32_t& status) const {
    const Path* const path = PathOf(key);
    const Key* const found = path == nullptr ? nullptr : Find(*path);
    if (found == nullptr) {
        status = path == nullptr ? kSettingInvalidHandle : kKeyDeleted;
    }
    return found;
}

SettingsStoreFake::Key* SettingsStoreFake::Resolve(SettingKey key, uint32_t& status) {
    return const_cast<Key*>(std::as_const(*this).Resolve(key, status));
}

const SettingsStoreFake::Path* SettingsStoreFake::PathOf(SettingKey key) const {
    // Outlives the call, so its address can be returned for the null handle.
    static const Path root;
    if (key == nullptr) {
        return &root;
    }
    const auto found = handles_.find(reinterpret_cast<uintptr_t>(key));
    return found == handles_.end() ? nullptr : &found->second;
}

}  // namespace qnd
