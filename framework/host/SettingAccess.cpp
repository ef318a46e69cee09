#include "framework/host/SettingAccess.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "framework/host/EnumeratedName.h"

namespace qnd {
namespace {

// ReadFixed and WriteFixed copy numbers byte for byte without swapping, so the stored form is that
// of the processor.
static_assert(std::endian::native == std::endian::little, "values are stored little-endian");

// The store's entries and limits for UTF-16 and for 8-bit names and texts.
template <class Char>
struct Store;

// The templates below name only Store's members, so both specialisations must offer the same set
// with matching parameters.
template <>
struct Store<char16_t> {
    static constexpr auto Open = &PersistenceProvider::OpenKey;
    static constexpr auto Delete = &PersistenceProvider::DeleteKey;
    static constexpr auto Query = &PersistenceProvider::QueryValue;
    static constexpr auto Set = &PersistenceProvider::SetValue;
    static constexpr auto EnumKey = &PersistenceProvider::EnumKey;
    // Most texts fit the first buffer, so they take one call to the host.
    static constexpr uint32_t kFirstBufferBytes = 4096;
    // A value reported at this size or above is not fetched, and the caller gets the fallback.
    // Counted in units the limits match those for 8-bit texts: 2048 for the first buffer and 65536
    // here.
    static constexpr uint32_t kTooLargeBytes = 0x20000;
};

template <>
struct Store<char> {
    static constexpr auto Open = &PersistenceProvider::OpenKeyA;
    static constexpr auto Delete = &PersistenceProvider::DeleteKeyA;
    static constexpr auto Query = &PersistenceProvider::QueryValueA;
    static constexpr auto Set = &PersistenceProvider::SetValueA;
    static constexpr auto EnumKey = &PersistenceProvider::EnumKeyA;
    static constexpr uint32_t kFirstBufferBytes = 2048;
    static constexpr uint32_t kTooLargeBytes = 0x10000;
};

constexpr uint32_t kKeyNameUnits = 512;

// The store is offered one unit less than the buffer holds, so a terminator always follows
// what it writes, whatever the byte size.
template <class Char>
std::basic_string<Char> ReadString(SettingKey key, const Char* name,
                                   const std::basic_string<Char>& fallback) {
    using S = Store<Char>;
    std::vector<Char> buffer(S::kFirstBufferBytes / sizeof(Char), 0);
    // For UTF-16 the buffer holds 2048 units and the store is offered 4094 bytes, which leaves the
    // last unit zero.
    uint32_t size = S::kFirstBufferBytes - sizeof(Char);
    uint32_t status = S::Query(key, name, buffer.data(), &size, nullptr);
    // The store has put the size it needs into size, so one retry with a larger buffer follows. If
    // the value has grown again by then, the second status is not success and the fallback is
    // returned.
    if (status == kSettingMoreData && size < S::kTooLargeBytes) {
        // Rounds up so that an odd byte count still fits: 5001 bytes of UTF-16 make 2501 units,
        // and the buffer gets 2502 with the terminator.
        const size_t units = (size + sizeof(Char) - 1) / sizeof(Char);
        buffer.assign(units + 1, 0);
        status = S::Query(key, name, buffer.data(), &size, nullptr);
    }
    // The string is built up to the first zero unit, so a terminator stored with the text is not
    // counted and anything after an embedded zero is dropped.
    return status == kSettingSuccess ? std::basic_string<Char>(buffer.data()) : fallback;
}

template <class T, class Char>
T ReadFixed(SettingKey key, const Char* name, T fallback) {
    unsigned char bytes[sizeof(T)] = {};
    uint32_t size = sizeof(T);
    // Only the size is checked, not the stored type. A 4-byte value read as a 64-bit number gives
    // size 4 instead of 8, and so the fallback.
    if (Store<Char>::Query(key, name, bytes, &size, nullptr) != kSettingSuccess ||
        size != sizeof(T)) {
        return fallback;
    }
    T value;
    // Copied rather than cast, because the byte array has no alignment guarantee for T.
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

template <class Char>
bool WriteString(SettingKey key, const Char* name, const std::basic_string<Char>& text,
                 uint32_t type) {
    // The stored size includes the terminator: a two-character UTF-16 text takes 6 bytes.
    const auto bytes = static_cast<uint32_t>((text.size() + 1) * sizeof(Char));
    return Store<Char>::Set(key, name, text.c_str(), bytes, type) == kSettingSuccess;
}

template <class T, class Char>
bool WriteFixed(SettingKey key, const Char* name, T value, uint32_t type) {
    return Store<Char>::Set(key, name, &value, sizeof value, type) == kSettingSuccess;
}

// A name that does not fit the buffer, reads empty (which would open the key itself) or is not
// whole names no subkey that can be opened by it, so it is passed over; any other status ends
// the enumeration and is returned.
template <class Char>
uint32_t ReadNames(SettingKey key, uint32_t bufferUnits,
                   std::vector<std::basic_string<Char>>& names) {
    std::vector<Char> buffer(bufferUnits);
    for (uint32_t index = 0;; ++index) {
        std::fill(buffer.begin(), buffer.end(), Char{});
        uint32_t units = bufferUnits;
        const uint32_t status = Store<Char>::EnumKey(key, index, buffer.data(), &units);
        if (status == kSettingMoreData) {
            continue;
        }
        if (status != kSettingSuccess) {
            return status;
        }
        std::optional<std::basic_string<Char>> name =
            WholeEnumeratedName(buffer.data(), bufferUnits, units);
        if (name && !name->empty()) {
            names.push_back(std::move(*name));
        }
    }
}

// The children are named before any is deleted, because deleting moves the later ones' indexes;
// one that cannot be deleted stays, and so does its parent.
template <class Char>
uint32_t DeleteTree(SettingKey parent, const Char* name) {
    if (name == nullptr || name[0] == Char{}) {
        return kSettingFileNotFound;
    }
    SettingKey key = nullptr;
    if (Store<Char>::Open(parent, name, kOpenExisting, &key) == kSettingSuccess) {
        std::vector<std::basic_string<Char>> children;
        ReadNames(key, kKeyNameUnits, children);
        for (const std::basic_string<Char>& child : children) {
            DeleteTree(key, child.c_str());
        }
        PersistenceProvider::CloseKey(key);
    }
    return Store<Char>::Delete(parent, name);
}

// Tests by opening, so a key that is there but cannot be opened counts as absent.
template <class Char>
bool KeyExists(SettingKey parent, const Char* name) {
    SettingKey key = nullptr;
    if (Store<Char>::Open(parent, name, kOpenExisting, &key) != kSettingSuccess) {
        return false;
    }
    PersistenceProvider::CloseKey(key);
    return true;
}

template <class Char>
bool ValueExists(SettingKey key, const Char* name) {
    // No buffer and no size are passed, since only the status matters; a value of any type or
    // length will do.
    return Store<Char>::Query(key, name, nullptr, nullptr, nullptr) == kSettingSuccess;
}

}  // namespace

std::u16string ReadSettingString(SettingKey key, const char16_t* name,
                                 const std::u16string& fallback) {
    return ReadString(key, name, fallback);
}

std::string ReadSettingStringA(SettingKey key, const char* name, const std::string& fallback) {
    return ReadString(key, name, fallback);
}

// The type of the fallback decides how many bytes ReadFixed expects, here 4.
uint32_t ReadSettingDword(SettingKey key, const char16_t* name, uint32_t fallback) {
    return ReadFixed(key, name, fallback);
}

uint32_t ReadSettingDwordA(SettingKey key, const char* name, uint32_t fallback) {
    return ReadFixed(key, name, fallback);
}

double ReadSettingDouble(SettingKey key, const char16_t* name, double fallback) {
    return ReadFixed(key, name, fallback);
}

double ReadSettingDoubleA(SettingKey key, const char* name, double fallback) {
    return ReadFixed(key, name, fallback);
}

uint64_t ReadSettingQword(SettingKey key, const char16_t* name, uint64_t fallback) {
    return ReadFixed(key, name, fallback);
}

uint64_t ReadSettingQwordA(SettingKey key, const char* name, uint64_t fallback) {
    return ReadFixed(key, name, fallback);
}

bool WriteSettingString(SettingKey key, const char16_t* name, const std::u16string& text) {
    return WriteString(key, name, text, kSettingTypeString);
}

bool WriteSettingStringA(SettingKey key, const char* name, const std::string& text) {
    return WriteString(key, name, text, kSettingTypeString);
}

// Stores the same bytes as WriteSettingString, terminator included, under the binary type.
// ReadSettingString does not check the type, so it reads both.
bool WriteSettingBinaryString(SettingKey key, const char16_t* name, const std::u16string& text) {
    return WriteString(key, name, text, kSettingTypeBinary);
}

bool WriteSettingBinaryStringA(SettingKey key, const char* name, const std::string& text) {
    return WriteString(key, name, text, kSettingTypeBinary);
}

bool WriteSettingDword(SettingKey key, const char16_t* name, uint32_t value) {
    return WriteFixed(key, name, value, kSettingTypeDword);
}

bool WriteSettingDwordA(SettingKey key, const char* name, uint32_t value) {
    return WriteFixed(key, name, value, kSettingTypeDword);
}

// Stored as the 8 raw bytes of the double, which ReadSettingDouble takes back unchanged.
bool WriteSettingDouble(SettingKey key, const char16_t* name, double value) {
    return WriteFixed(key, name, value, kSettingTypeBinary);
}

bool WriteSettingDoubleA(SettingKey key, const char* name, double value) {
    return WriteFixed(key, name, value, kSettingTypeBinary);
}

// Has the same size and type as a stored double, so reading it with ReadSettingDouble would
// succeed and reinterpret the bits.
bool WriteSettingQword(SettingKey key, const char16_t* name, uint64_t value) {
    return WriteFixed(key, name, value, kSettingTypeBinary);
}

bool WriteSettingQwordA(SettingKey key, const char* name, uint64_t value) {
    return WriteFixed(key, name, value, kSettingTypeBinary);
}

// Returns the store's status, not a bool: kSettingSuccess means that the named key itself was
// deleted.
uint32_t DeleteSettingKeyTree(SettingKey parent, const char16_t* name) {
    return DeleteTree(parent, name);
}

uint32_t DeleteSettingKeyTreeA(SettingKey parent, const char* name) {
    return DeleteTree(parent, name);
}

uint32_t ReadSubkeyNames(SettingKey key, uint32_t bufferUnits, std::vector<std::u16string>& names) {
    return ReadNames(key, bufferUnits, names);
}

bool SettingKeyExists(SettingKey parent, const char16_t* name) {
    return KeyExists(parent, name);
}

bool SettingKeyExistsA(SettingKey parent, const char* name) {
    return KeyExists(parent, name);
}

bool SettingValueExists(SettingKey key, const char16_t* name) {
    return ValueExists(key, name);
}

bool SettingValueExistsA(SettingKey key, const char* name) {
    return ValueExists(key, name);
}

}  // namespace qnd
