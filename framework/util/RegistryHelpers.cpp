#include "framework/util/RegistryHelpers.h"

#include <cstring>
#include <optional>
#include <vector>

#include "framework/util/TextReplace.h"
#include "platform/TextConversion.h"

namespace qnd {

namespace {

// Texts are read with room for this many UTF-16 units, then once more at the size the
// registry asks for when that is below the limit.
constexpr uint32_t kFirstReadUnits = 2048;
// A value of 131072 bytes or more is not read again, so a text of that size ends in the fallback.
constexpr uint32_t kLongestTextUnits = 65536;

// These two overloads let the templates below convert either text kind with the same call.
std::u16string ToWide(std::string_view text) {
    return Utf8ToWide(text);
}
std::u16string ToWide(std::u16string_view text) {
    return std::u16string(text);
}

template <typename CharT>
std::basic_string<CharT> FromWide(std::u16string_view text) {
    // Has to be decided at compile time, because the two branches return different string types.
    if constexpr (sizeof(CharT) == 1) {
        return WideToUtf8(text);
    } else {
        return std::u16string(text);
    }
}

void ExpandSystemRoot(std::string& text) {
    ReplaceAllA(text, "%SystemRoot%", SystemRootFolder());
}
void ExpandSystemRoot(std::u16string& text) {
    ReplaceAllW(text, u"%SystemRoot%", Utf8ToWide(SystemRootFolder()));
}

struct ValueBytes {
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// The buffer size is in bytes. Gives nothing when the value is missing or too long, or has grown
// again between the two reads.
std::optional<ValueBytes> QueryBytes(RegistryKey key, const std::u16string& name,
                                     uint32_t bufferSize) {
    ValueBytes value;
    // The registry is told of a buffer two bytes smaller than the real one, so even a text stored
    // without a terminator is followed by a zero unit. The data keeps the full buffer length, with
    // zeros after the value.
    value.data.assign(bufferSize + sizeof(char16_t), 0);
    uint32_t size = bufferSize;
    int32_t status = RegistryQueryValue(key, name, &value.type, value.data.data(), &size);
    // With the first buffer of 4096 bytes, a value of 10000 bytes reports its size here; that is
    // 5000 units, below the limit, so it is read again into 10002 bytes.
    if (status == kRegistryMoreData && size / sizeof(char16_t) < kLongestTextUnits) {
        value.data.assign(size + sizeof(char16_t), 0);
        status = RegistryQueryValue(key, name, &value.type, value.data.data(), &size);
    }
    if (status != kRegistrySuccess) {
        return std::nullopt;
    }
    return value;
}

// Copies the bytes into a string rather than casting the pointer, which keeps alignment right for
// 16-bit units. Anything after the first zero is dropped, including the unused rest of the buffer.
template <typename CharT>
std::basic_string<CharT> UpToFirstZero(const std::vector<uint8_t>& data) {
    std::basic_string<CharT> text(data.size() / sizeof(CharT), CharT());
    std::memcpy(text.data(), data.data(), text.size() * sizeof(CharT));
    text.resize(std::char_traits<CharT>::length(text.c_str()));
    return text;
}

// String kinds hold UTF-16; other kinds are taken in the caller's units.
template <typename CharT>
std::basic_string<CharT> TextOf(const ValueBytes& value) {
    if (value.type == kRegistryString || value.type == kRegistryExpandString) {
        return FromWide<CharT>(UpToFirstZero<char16_t>(value.data));
    }
    return UpToFirstZero<CharT>(value.data);
}

// The fallback is returned just as given, without expansion. A value that exists but is empty
// gives empty text, not the fallback.
template <typename CharT>
std::basic_string<CharT> ReadString(RegistryKey key, std::basic_string_view<CharT> name,
                                    std::basic_string_view<CharT> fallback) {
    auto value = QueryBytes(key, ToWide(name), kFirstReadUnits * sizeof(char16_t));
    if (!value) {
        return std::basic_string<CharT>(fallback);
    }
    std::basic_string<CharT> text = TextOf<CharT>(*value);
    // Only the expandable kind has its system root replaced; a plain string that contains the same
    // marker keeps it.
    if (value->type == kRegistryExpandString) {
        ExpandSystemRoot(text);
    }
    return text;
}

// A value of exactly the number's size, or the fallback.
template <typename Number, typename CharT>
Number ReadNumber(RegistryKey key, std::basic_string_view<CharT> name, Number fallback) {
    Number number{};
    uint32_t size = sizeof number;
    // The stored type is not asked for, so only the size counts: any value of four bytes can be
    // read as a 32-bit number. The size is set to the room available and comes back as the stored
    // length, which catches shorter values.
    if (RegistryQueryValue(key, ToWide(name), nullptr, &number, &size) != kRegistrySuccess ||
        size != sizeof number) {
        return fallback;
    }
    return number;
}

template <typename CharT>
bool ValueExists(RegistryKey key, std::basic_string_view<CharT> name) {
    // With no buffers passed, this asks only whether the value is there, whatever its type or
    // size.
    return RegistryQueryValue(key, ToWide(name), nullptr, nullptr, nullptr) == kRegistrySuccess;
}

template <typename CharT>
bool KeyExists(RegistryKey key, std::basic_string_view<CharT> subkey) {
    RegistryKey opened = nullptr;
    if (RegistryOpenKey(key, ToWide(subkey), &opened) != kRegistrySuccess) {
        return false;
    }
    // The key was opened only as a test and has to be closed again.
    RegistryCloseKey(opened);
    return true;
}

bool WriteBytes(RegistryKey key, const std::u16string& name, uint32_t type, const void* data,
                size_t size) {
    // The registry takes a 32-bit size, so the data must be shorter than 4 GB.
    return RegistrySetValue(key, name, type, data, static_cast<uint32_t>(size)) == kRegistrySuccess;
}

template <typename CharT>
bool WriteString(RegistryKey key, std::basic_string_view<CharT> name,
                 std::basic_string_view<CharT> text) {
    const std::u16string wide = ToWide(text);
    // The size is in bytes and includes the terminator: "ab" is stored as 6 bytes.
    return WriteBytes(key, ToWide(name), kRegistryString, wide.c_str(), (wide.size() + 1) * 2);
}

template <typename CharT>
bool WriteStringBinary(RegistryKey key, std::basic_string_view<CharT> name,
                       std::basic_string_view<CharT> text) {
    // The view need not end in a zero, so a copy supplies the terminator that is stored too: "ab"
    // takes 3 bytes in UTF-8 and 6 in UTF-16.
    const std::basic_string<CharT> bytes(text);
    return WriteBytes(key, ToWide(name), kRegistryBinary, bytes.c_str(),
                      (bytes.size() + 1) * sizeof(CharT));
}

// Stores the number's bytes as they lie in memory, which is the form the number reads expect.
template <typename Number, typename CharT>
bool WriteNumber(RegistryKey key, std::basic_string_view<CharT> name, uint32_t type,
                 Number number) {
    return WriteBytes(key, ToWide(name), type, &number, sizeof number);
}

// Deletes the subkeys first, depth first, then the key itself. The status is that of the last
// step, also when the key could not be opened.
int32_t DeleteKeyTree(RegistryKey key, const std::u16string& subkey) {
    RegistryKey opened = nullptr;
    if (RegistryOpenKey(key, subkey, &opened) == kRegistrySuccess) {
        std::u16string child;
        // Always asks for index 0, because each deletion moves the remaining subkeys down; a
        // rising index would skip some. A child that cannot be deleted has to end the loop, or the
        // same one would come up forever.
        while (RegistryEnumKey(opened, 0, &child) == kRegistrySuccess &&
               DeleteKeyTree(opened, child) == kRegistrySuccess) {
        }
        RegistryCloseKey(opened);
    }
    return RegistryDeleteKey(key, subkey);
}

// Copies values with their types and raw bytes, so texts are neither converted nor expanded. The
// subkeys are left to the caller.
void CopyValues(RegistryKey source, RegistryKey target) {
    std::u16string name;
    uint32_t type = 0;
    std::vector<uint8_t> data;
    for (uint32_t index = 0;
         RegistryEnumValue(source, index, &name, &type, &data) == kRegistrySuccess; ++index) {
        RegistrySetValue(target, name, type, data.data(), static_cast<uint32_t>(data.size()));
    }
}

// Gives 1 once the source is open and the target made, and 0 for an empty path or when either step
// is refused. Each level goes down by extending both paths from the original keys: child "C" of
// "A\B" is copied from "A\B\C".
int CopyKeyTree(RegistryKey sourceKey, const std::u16string& sourcePath, RegistryKey targetKey,
                const std::u16string& targetPath, bool removeSource) {
    if (sourcePath.empty() || targetPath.empty()) {
        return 0;
    }
    RegistryKey source = nullptr;
    RegistryKey target = nullptr;
    if (RegistryOpenKey(sourceKey, sourcePath, &source) != kRegistrySuccess) {
        return 0;
    }
    // A copy into its own tree would find its own copies among the subkeys and never end.
    if (RegistryKeyIsWithin(targetKey, targetPath, source) ||
        RegistryCreateKey(targetKey, targetPath, &target) != kRegistrySuccess) {
        RegistryCloseKey(source);
        return 0;
    }
    CopyValues(source, target);
    std::u16string child;
    for (uint32_t index = 0; RegistryEnumKey(source, index, &child) == kRegistrySuccess; ++index) {
        // Nested calls never remove their source: deleting during the enumeration would shift the
        // indexes, and the outermost call deletes the whole tree at the end.
        CopyKeyTree(sourceKey, sourcePath + u"\\" + child, targetKey, targetPath + u"\\" + child,
                    false);
    }
    RegistryCloseKey(source);
    RegistryCloseKey(target);
    // Comes after both handles are closed, so the deletion does not run while this call still
    // holds the source open.
    if (removeSource) {
        DeleteKeyTree(sourceKey, sourcePath);
    }
    return 1;
}

}  // namespace

// In the functions below, a name ending in A takes UTF-8 texts and one ending in W takes UTF-16;
// the stored names are the same, so either form finds what the other wrote.
std::string RegReadStringA(RegistryKey key, std::string_view name, std::string_view fallback) {
    return ReadString(key, name, fallback);
}
std::u16string RegReadStringW(RegistryKey key, std::u16string_view name,
                              std::u16string_view fallback) {
    return ReadString(key, name, fallback);
}
// The fallback's type sets the number's type and with it the exact size required, here four bytes.
uint32_t RegReadDwordA(RegistryKey key, std::string_view name, uint32_t fallback) {
    return ReadNumber(key, name, fallback);
}
uint32_t RegReadDwordW(RegistryKey key, std::u16string_view name, uint32_t fallback) {
    return ReadNumber(key, name, fallback);
}
double RegReadDoubleA(RegistryKey key, std::string_view name, double fallback) {
    return ReadNumber(key, name, fallback);
}
double RegReadDoubleW(RegistryKey key, std::u16string_view name, double fallback) {
    return ReadNumber(key, name, fallback);
}
// Needs eight bytes, the same as a double. Since the type is not checked, reading a stored double
// this way gives its bit pattern, not its rounded value.
int64_t RegReadInt64A(RegistryKey key, std::string_view name, int64_t fallback) {
    return ReadNumber(key, name, fallback);
}
int64_t RegReadInt64W(RegistryKey key, std::u16string_view name, int64_t fallback) {
    return ReadNumber(key, name, fallback);
}
bool RegValueExistsA(RegistryKey key, std::string_view name) {
    return ValueExists(key, name);
}
bool RegValueExistsW(RegistryKey key, std::u16string_view name) {
    return ValueExists(key, name);
}
bool RegKeyExistsA(RegistryKey key, std::string_view subkey) {
    return KeyExists(key, subkey);
}
bool RegKeyExistsW(RegistryKey key, std::u16string_view subkey) {
    return KeyExists(key, subkey);
}

bool RegWriteStringA(RegistryKey key, std::string_view name, std::string_view text) {
    return WriteString(key, name, text);
}
bool RegWriteStringW(RegistryKey key, std::u16string_view name, std::u16string_view text) {
    return WriteString(key, name, text);
}
// Stored as binary, so a later read takes the bytes as they are, without conversion or system root
// expansion.
bool RegWriteStringBinaryA(RegistryKey key, std::string_view name, std::string_view text) {
    return WriteStringBinary(key, name, text);
}
bool RegWriteStringBinaryW(RegistryKey key, std::u16string_view name, std::u16string_view text) {
    return WriteStringBinary(key, name, text);
}
bool RegWriteDwordA(RegistryKey key, std::string_view name, uint32_t number) {
    return WriteNumber(key, name, kRegistryDword, number);
}
bool RegWriteDwordW(RegistryKey key, std::u16string_view name, uint32_t number) {
    return WriteNumber(key, name, kRegistryDword, number);
}
// Doubles and 64-bit integers are both stored as eight binary bytes, and nothing in the value
// records which of them it was.
bool RegWriteDoubleA(RegistryKey key, std::string_view name, double number) {
    return WriteNumber(key, name, kRegistryBinary, number);
}
bool RegWriteDoubleW(RegistryKey key, std::u16string_view name, double number) {
    return WriteNumber(key, name, kRegistryBinary, number);
}
bool RegWriteInt64A(RegistryKey key, std::string_view name, int64_t number) {
    return WriteNumber(key, name, kRegistryBinary, number);
}
bool RegWriteInt64W(RegistryKey key, std::u16string_view name, int64_t number) {
    return WriteNumber(key, name, kRegistryBinary, number);
}

// Returns the registry's own status, where kRegistrySuccess means deleted, unlike the bool of the
// write functions.
int32_t RegDeleteKeyTreeA(RegistryKey key, std::string_view subkey) {
    return DeleteKeyTree(key, ToWide(subkey));
}
int32_t RegDeleteKeyTreeW(RegistryKey key, std::u16string_view subkey) {
    return DeleteKeyTree(key, ToWide(subkey));
}
// With removeSource the copy becomes a move. A target inside the source tree is refused with 0,
// and then nothing is copied or removed.
int RegCopyKeyTreeA(RegistryKey sourceKey, std::string_view sourcePath, RegistryKey targetKey,
                    std::string_view targetPath, bool removeSource) {
    return CopyKeyTree(sourceKey, ToWide(sourcePath), targetKey, ToWide(targetPath), removeSource);
}
int RegCopyKeyTreeW(RegistryKey sourceKey, std::u16string_view sourcePath, RegistryKey targetKey,
                    std::u16string_view targetPath, bool removeSource) {
    return CopyKeyTree(sourceKey, ToWide(sourcePath), targetKey, ToWide(targetPath), removeSource);
}

// Gives callers the same replacement that string reads apply to expandable values, for texts that
// come from elsewhere.
void ExpandSystemRootA(std::string& text) {
    ExpandSystemRoot(text);
}
void ExpandSystemRootW(std::u16string& text) {
    ExpandSystemRoot(text);
}

}  // namespace qnd
