/*
 * Keeps a tree of keys and values in memory, reads it from its file on first use and writes the
 * whole of it back after a change. The public functions that work on a key go through WithKey,
 * which takes the lock, loads the tree if needed, checks the handle and finds its node before
 * running the action. A handle stores a path and not a node, so the key is looked up anew on each
 * call. Closing a handle and comparing paths need no tree and take just the lock.
 */
#include "platform/Registry.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "platform/File.h"
#include "platform/WideChar.h"

namespace qnd {

// What a handle points to. As it holds no pointer into the tree, deleting the key leaves nothing
// dangling: later calls answer kRegistryKeyDeleted, and work again if the key is recreated.
struct RegistryKeyObject {
    std::vector<std::u16string> path;  // from the root's name down
};

namespace {

struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// The maps order names without regard to case, so two spellings meet in one entry, and the
// spelling that was stored first stays.
struct RegistryNode {
    std::map<std::u16string, RegistryNode, NoCaseLess> keys;
    std::map<std::u16string, RegistryValue, NoCaseLess> values;
};

// The roots are told apart by their addresses and have static storage, so they are not entered in
// open_ and must not be deleted.
RegistryKeyObject classesRoot{{u"HKEY_CLASSES_ROOT"}};
RegistryKeyObject currentUser{{u"HKEY_CURRENT_USER"}};
RegistryKeyObject localMachine{{u"HKEY_LOCAL_MACHINE"}};

constexpr char kFileMagic[] = "QNDREG1\n";

// A variable that is set but empty counts as unset. With neither variable usable the result is
// "/var/lib/qnd/registry".
std::string DefaultRegistryFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    std::string folder = config != nullptr && *config != '\0' ? config
                         : home != nullptr && *home != '\0'   ? std::string(home) + "/.config"
                                                              : std::string("/var/lib");
    return folder + "/qnd/registry";
}

// The file: the magic, then records in tree order. A key record is 'K' and its full path; a
// value record, 'V', its name, kind and data, belongs to the key record before it. Texts and
// data are a 32-bit byte count and the bytes; texts are UTF-16.
class RegistryFileWriter {
  public:
    void Key(const std::u16string& path) {
        bytes_ += 'K';
        Text(path);
    }
    // The order of the fields must match what Parse reads. A value named "A" with four bytes of
    // data takes 1 + (4 + 2) + 4 + (4 + 4) = 19 bytes.
    void Value(const std::u16string& name, const RegistryValue& value) {
        bytes_ += 'V';
        Text(name);
        Number(value.type);
        Bytes(value.data.data(), value.data.size());
    }
    const std::string& Result() const { return bytes_; }

  private:
    // The number is written in the machine's own byte order, and the reader copies it back the
    // same way.
    void Number(uint32_t number) { bytes_.append(reinterpret_cast<const char*>(&number), 4); }
    void Bytes(const void* data, size_t count) {
        Number(static_cast<uint32_t>(count));
        bytes_.append(static_cast<const char*>(data), count);
    }
    void Text(const std::u16string& text) { Bytes(text.data(), text.size() * 2); }

    std::string bytes_ = kFileMagic;
};

// Reads the records back with a bounds check before each copy. at_ never passes the end, so the
// subtraction bytes_.size() - at_ cannot wrap around. The reader refers to the caller's string,
// which must outlive it.
class RegistryFileReader {
  public:
    explicit RegistryFileReader(const std::string& bytes) : bytes_(bytes) {}
    bool Tag(char& tag) { return Take(&tag, 1); }
    bool Number(uint32_t& number) { return Take(&number, 4); }
    bool Bytes(std::vector<uint8_t>& data) {
        uint32_t count = 0;
        // The count is compared with what is left before the resize, so a damaged file cannot ask
        // for a huge buffer.
        if (!Number(count) || count > bytes_.size() - at_) {
            return false;
        }
        data.resize(count);
        return Take(data.data(), count);
    }
    bool Text(std::u16string& text) {
        std::vector<uint8_t> data;
        // UTF-16 needs two bytes a unit, so an odd count marks the text as malformed.
        if (!Bytes(data) || data.size() % 2 != 0) {
            return false;
        }
        text.resize(data.size() / 2);
        if (!data.empty()) {  // an empty vector's data() may be null, which memcpy must not get
            std::memcpy(text.data(), data.data(), data.size());
        }
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }
    bool Take(void* target, size_t count) {
        if (count > bytes_.size() - at_) {
            return false;
        }
        if (count != 0) {  // the target of an empty read may be null
            std::memcpy(target, bytes_.data() + at_, count);
        }
        at_ += count;
        return true;
    }

  private:
    const std::string& bytes_;
    size_t at_ = 0;
};

// Empty parts are dropped, so doubled, leading and trailing separators do not matter. For "A\\B",
// with two separators, from goes 0, 2, 3, 5: "A" is taken, the empty part at 2 is skipped, "B" is
// taken, and 5 is past the size of 4. An empty path gives no parts.
std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
    std::vector<std::u16string> parts;
    size_t from = 0;
    while (from <= path.size()) {
        size_t end = std::min(path.find(u'\\', from), path.size());
        if (end > from) {
            parts.emplace_back(path.substr(from, end - from));
        }
        from = end + 1;
    }
    return parts;
}

// Undoes SplitKeyPath. The test for an empty result decides where a separator goes, which relies
// on the parts not being empty.
std::u16string JoinKeyPath(const std::vector<std::u16string>& parts) {
    std::u16string path;
    for (const auto& part : parts) {
        path += (path.empty() ? u"" : u"\\") + part;
    }
    return path;
}

// Follows the path one level at a time. An empty path gives top itself; a missing level gives
// null, or is added when create is set. Adding keys does not move the others, as a std::map keeps
// its nodes in place.
RegistryNode* WalkFrom(RegistryNode& top, const std::vector<std::u16string>& path, bool create) {
    RegistryNode* node = &top;
    for (const auto& part : path) {
        auto found = node->keys.find(part);
        if (found == node->keys.end() && !create) {
            return nullptr;
        }
        node = found != node->keys.end() ? &found->second : &node->keys[part];
    }
    return node;
}

// The one tree of the process, with its file and open handles. Its methods do not lock: whoever
// calls them holds the mutex.
class Registry {
  public:
    static Registry& Instance() {
        static Registry registry;
        return registry;
    }

    std::mutex mutex;

    // The old tree is replaced at the next Load. Open handles stay valid and then look up their
    // paths in the new file's tree.
    void SetFile(const std::string& path) {
        file_ = path;
        loaded_ = false;
    }
    const std::string& File() const { return file_; }

    // Checks the handle and finds its key; needs the mutex held.
    int32_t Find(RegistryKey key, RegistryNode*& node) {
        // A failed load ends each operation here, before its action could reach Save, so a file
        // that could not be read is not overwritten.
        if (int32_t status = Load(); status != kRegistrySuccess) {
            return status;
        }
        if (!IsHandle(key)) {
            return kRegistryInvalidHandle;
        }
        node = Walk(key->path, false);
        return node != nullptr ? kRegistrySuccess : kRegistryKeyDeleted;
    }

    RegistryNode* Walk(const std::vector<std::u16string>& path, bool create) {
        return WalkFrom(top_, path, create);
    }

    // The object belongs to the registry's set of open handles until Close deletes it. Opening one
    // key twice gives two handles, each to be closed.
    RegistryKey NewHandle(std::vector<std::u16string> path) {
        auto* key = new RegistryKeyObject{std::move(path)};
        open_.insert(key);
        return key;
    }

    int32_t Close(RegistryKey key) {
        if (IsRoot(key)) {
            return kRegistrySuccess;
        }
        // The pointer is looked up as a mere value before it is used, so an unknown or already
        // closed handle is refused without being dereferenced.
        if (open_.erase(key) == 0) {
            return kRegistryInvalidHandle;
        }
        delete key;
        return kRegistrySuccess;
    }

    // Writes the whole tree to a new file that then replaces the old one.
    int32_t Save() {
        RegistryFileWriter writer;
        Write(writer, top_, {});
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(file_).parent_path(), error);
        // The new file lies beside the old one because rename cannot cross file systems. Until the
        // rename succeeds the old file is untouched, and on failure the unfinished one is removed.
        const std::string temporary = file_ + ".new";
        qnd::File out = qnd::File::Open(
            temporary, {FileAccess::ReadWrite, FileDisposition::CreateAlways, false, true});
        bool written = out.WriteAll(writer.Result().data(), writer.Result().size());
        out.Close();
        if (!written || std::rename(temporary.c_str(), file_.c_str()) != 0) {
            std::filesystem::remove(temporary, error);
            return kRegistryWriteFault;
        }
        return kRegistrySuccess;
    }

    bool IsHandle(RegistryKey key) const { return IsRoot(key) || open_.count(key) != 0; }

  private:
    Registry() : file_(DefaultRegistryFile()) {}

    static bool IsRoot(RegistryKey key) {
        return key == &classesRoot || key == &currentUser || key == &localMachine;
    }

    int32_t Load() {
        if (loaded_) {
            return loadStatus_;
        }
        // Set before reading, so that a failure is remembered too: later calls return the same
        // status without reading the file again, until SetFile is called.
        loaded_ = true;
        top_ = {};
        qnd::File in = qnd::File::Open(file_, {});
        if (!in.IsOpen()) {
            // No file yet simply means an empty registry; any other failure to open counts as
            // corrupt.
            loadStatus_ = in.LastError() == ENOENT ? kRegistrySuccess : kRegistryCorrupt;
            AddRoots();
            return loadStatus_;
        }
        int64_t size = in.Size();
        std::string bytes(static_cast<size_t>(std::max<int64_t>(size, 0)), '\0');
        bool read = size >= 0 && in.ReadAll(bytes.data(), bytes.size());
        loadStatus_ = read && Parse(bytes) ? kRegistrySuccess : kRegistryCorrupt;
        AddRoots();
        return loadStatus_;
    }

    // Ensures that the root handles find a node even when the file is new, unreadable or lacks a
    // root. Roots already loaded are left as they are.
    void AddRoots() {
        for (RegistryKey root : {&classesRoot, &currentUser, &localMachine}) {
            Walk(root->path, true);
        }
    }

    // Builds the tree aside and takes it only when the whole file was well formed. A key record
    // without a name names no key: it and its values are dropped, as are values before the first
    // key record (earlier saves wrote such), and the rest of the file loads.
    bool Parse(const std::string& bytes) {
        RegistryFileReader reader(bytes);
        // The terminating zero of the literal is not part of the file, so 8 bytes are compared.
        std::string magic(sizeof kFileMagic - 1, '\0');
        if (!reader.Take(magic.data(), magic.size()) || magic != kFileMagic) {
            return false;
        }
        RegistryNode tree;
        RegistryNode* key = nullptr;
        while (!reader.AtEnd()) {
            char tag = 0;
            std::u16string text;
            RegistryValue value;
            // Both kinds of record start with a tag and a text, the key's path or the value's
            // name, so these are read before the tag is looked at.
            if (!reader.Tag(tag) || !reader.Text(text)) {
                return false;
            }
            if (tag == 'K') {
                const std::vector<std::u16string> path = SplitKeyPath(text);
                // WalkFrom also creates the levels above, so a key record does not depend on a
                // record for its parent.
                key = path.empty() ? nullptr : WalkFrom(tree, path, true);
            } else if (tag == 'V' && reader.Number(value.type) && reader.Bytes(value.data)) {
                if (key != nullptr) {
                    // Of two values with the same name under one key, the later record wins.
                    key->values[text] = std::move(value);
                }
            } else {
                return false;
            }
        }
        top_ = std::move(tree);
        return true;
    }

    // Writes a key, its values, then its subkeys, so that the values directly follow the key
    // record they belong to. A key without values or subkeys still gets a record and so survives a
    // reload.
    static void Write(RegistryFileWriter& writer, const RegistryNode& node,
                      std::vector<std::u16string> path) {
        if (!path.empty()) {  // values above the roots have no key record to belong to
            writer.Key(JoinKeyPath(path));
            for (const auto& [name, value] : node.values) {
                writer.Value(name, value);
            }
        }
        for (const auto& [name, child] : node.keys) {
            // One path is extended and restored around each child, so siblings start from the same
            // parent path.
            path.push_back(name);
            Write(writer, child, path);
            path.pop_back();
        }
    }

    std::string file_;
    bool loaded_ = false;
    int32_t loadStatus_ = kRegistrySuccess;
    RegistryNode top_;
    std::set<RegistryKey> open_;
};

// Reads the parent's path, so the parent must already be known as a valid handle. The subkey "A\B"
// under HKEY_CURRENT_USER gives three parts; an empty subkey gives the parent's own path.
std::vector<std::u16string> ChildPath(RegistryKey parent, std::u16string_view subkey) {
    std::vector<std::u16string> path = parent->path;
    for (auto& part : SplitKeyPath(subkey)) {
        path.push_back(std::move(part));
    }
    return path;
}

// Runs the action under the registry's lock once the key's handle and key are found.
template <typename Action>
int32_t WithKey(RegistryKey key, Action action) {
    Registry& registry = Registry::Instance();
    // The lock is held until the action returns, which keeps the node in place meanwhile. The
    // mutex is not recursive, so an action must not call a public function that locks it again.
    std::lock_guard lock(registry.mutex);
    RegistryNode* node = nullptr;
    if (int32_t status = registry.Find(key, node); status != kRegistrySuccess) {
        return status;
    }
    return action(registry, *node);
}

}  // namespace

RegistryKey RegistryClassesRoot() {
    return &classesRoot;
}
RegistryKey RegistryCurrentUser() {
    return &currentUser;
}
RegistryKey RegistryLocalMachine() {
    return &localMachine;
}

void SetRegistryFile(const std::string& nativePath) {
    Registry& registry = Registry::Instance();
    std::lock_guard lock(registry.mutex);
    registry.SetFile(nativePath);
}

std::string RegistryFile() {
    Registry& registry = Registry::Instance();
    std::lock_guard lock(registry.mutex);
    return registry.File();
}

int32_t RegistryOpenKey(RegistryKey parent, std::u16string_view subkey, RegistryKey* result) {
    return WithKey(parent, [&](Registry& registry, RegistryNode&) -> int32_t {
        std::vector<std::u16string> path = ChildPath(parent, subkey);
        // The path is checked before a handle is made, so a missing key leaves result unset.
        if (registry.Walk(path, false) == nullptr) {
            return kRegistryNotFound;
        }
        *result = registry.NewHandle(std::move(path));
        return kRegistrySuccess;
    });
}

int32_t RegistryCreateKey(RegistryKey parent, std::u16string_view subkey, RegistryKey* result) {
    return WithKey(parent, [&](Registry& registry, RegistryNode&) -> int32_t {
        std::vector<std::u16string> path = ChildPath(parent, subkey);
        // Looking first without creating means that opening an existing key does not rewrite the
        // file.
        if (registry.Walk(path, false) == nullptr) {
            registry.Walk(path, true);
            if (int32_t status = registry.Save(); status != kRegistrySuccess) {
                return status;
            }
        }
        *result = registry.NewHandle(std::move(path));
        return kRegistrySuccess;
    });
}

// Does not go through WithKey, so a handle can be closed even when its key was deleted or the file
// could not be loaded.
int32_t RegistryCloseKey(RegistryKey key) {
    Registry& registry = Registry::Instance();
    std::lock_guard lock(registry.mutex);
    return registry.Close(key);
}

int32_t RegistryDeleteKey(RegistryKey parent, std::u16string_view subkey) {
    return WithKey(parent, [&](Registry& registry, RegistryNode&) -> int32_t {
        std::vector<std::u16string> path = ChildPath(parent, subkey);
        // A subkey without any name would mean the parent itself. This also protects the roots: a
        // path longer than the parent's has at least two parts.
        if (path.size() <= parent->path.size()) {
            return kRegistryInvalidParameter;
        }
        const std::u16string name = path.back();
        path.pop_back();
        // Erasing takes the map that holds the key, so the walk stops one level above it.
        RegistryNode* above = registry.Walk(path, false);
        if (above == nullptr || above->keys.count(name) == 0) {
            return kRegistryNotFound;
        }
        auto found = above->keys.find(name);
        // Just subkeys block the deletion; the key's values go with it.
        if (!found->second.keys.empty()) {
            return kRegistryAccessDenied;
        }
        above->keys.erase(found);
        return registry.Save();
    });
}

bool RegistryKeyIsWithin(RegistryKey key, std::u16string_view subkey, RegistryKey ancestor) {
    Registry& registry = Registry::Instance();
    std::lock_guard lock(registry.mutex);
    // Both handles are checked before their paths are read. The tree is not consulted, which is
    // why the key need not exist.
    if (!registry.IsHandle(key) || !registry.IsHandle(ancestor)) {
        return false;
    }
    const std::vector<std::u16string> path = ChildPath(key, subkey);
    const std::vector<std::u16string>& top = ancestor->path;
    // Whole names are compared level by level, so "Soft" is not taken for an ancestor of
    // "Software". The size test comes first because std::equal reads as many parts from path as
    // top has. Equal paths count as within.
    return path.size() >= top.size() &&
           std::equal(
               top.begin(), top.end(), path.begin(),
               [](const std::u16string& a, const std::u16string& b) { return EqualsNoCase(a, b); });
}

int32_t RegistryQueryValue(RegistryKey key, std::u16string_view name, uint32_t* type, void* data,
                           uint32_t* size) {
    return WithKey(key, [&](Registry&, RegistryNode& node) -> int32_t {
        auto found = node.values.find(name);
        if (found == node.values.end()) {
            return kRegistryNotFound;
        }
        const RegistryValue& value = found->second;
        // Without a size there is no telling how much the buffer holds, so this is refused before
        // any output is written.
        if (data != nullptr && size == nullptr) {
            return kRegistryInvalidParameter;
        }
        if (type != nullptr) {
            *type = value.type;
        }
        if (size == nullptr) {
            return kRegistrySuccess;
        }
        const auto needed = static_cast<uint32_t>(value.data.size());
        // size is both input and output, so the comparison must come before it is overwritten. For
        // a 4-byte value and a 2-byte buffer, fits is false, size becomes 4, and kRegistryMoreData
        // is returned with the buffer untouched.
        const bool fits = *size >= needed;
        *size = needed;
        // With a size but no buffer the call asks how much room is needed, and that counts as
        // success.
        if (data == nullptr) {
            return kRegistrySuccess;
        }
        if (!fits) {
            return kRegistryMoreData;
        }
        std::copy(value.data.begin(), value.data.end(), static_cast<uint8_t*>(data));
        return kRegistrySuccess;
    });
}

int32_t RegistrySetValue(RegistryKey key, std::u16string_view name, uint32_t type, const void* data,
                         uint32_t size) {
    return WithKey(key, [&](Registry& registry, RegistryNode& node) -> int32_t {
        // Null data is accepted with a size of zero and stores an empty value.
        if (data == nullptr && size != 0) {
            return kRegistryInvalidParameter;
        }
        const auto* bytes = static_cast<const uint8_t*>(data);
        // Creates the value or replaces both its kind and its data. The bytes are copied, so the
        // caller's buffer is free again afterwards.
        node.values[std::u16string(name)] = {type, std::vector<uint8_t>(bytes, bytes + size)};
        return registry.Save();
    });
}

int32_t RegistryEnumValue(RegistryKey key, uint32_t index, std::u16string* name, uint32_t* type,
                          std::vector<uint8_t>* data) {
    return WithKey(key, [&](Registry&, RegistryNode& node) -> int32_t {
        // Checked before stepping, since moving an iterator past the end is undefined. The index
        // counts in the current order, so adding or deleting values between calls shifts what it
        // names.
        if (index >= node.values.size()) {
            return kRegistryNoMoreItems;
        }
        const auto& [valueName, value] = *std::next(node.values.begin(), index);
        *name = valueName;
        *type = value.type;
        *data = value.data;
        return kRegistrySuccess;
    });
}

int32_t RegistryEnumKey(RegistryKey key, uint32_t index, std::u16string* name) {
    return WithKey(key, [&](Registry&, RegistryNode& node) -> int32_t {
        // Counts the direct subkeys; the name returned is one level, not a full path.
        if (index >= node.keys.size()) {
            return kRegistryNoMoreItems;
        }
        *name = std::next(node.keys.begin(), index)->first;
        return kRegistrySuccess;
    });
}

std::string SystemRootFolder() {
    const char* folder = std::getenv("SystemRoot");
    // A std::string must not be built from null, which getenv returns for an unset variable.
    return folder != nullptr ? folder : "";
}

}  // namespace qnd
