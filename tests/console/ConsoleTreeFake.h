// The console's tree and help as the panel meets them: nodes it can find, and a record of every
// item added or removed, message box and help topic shown.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "console/GUI.h"
#include "console/Help.h"
#include "framework/host/CallingConvention.h"
#include "outside/host/OfferedInterfaceRecord.h"
#include "tests/support/HostRecordBytes.h"

namespace qnd::test {

// A snapshot that stays valid after the caller's record is gone: the texts are copies, while
// parent and handle keep the raw handle values so that a test can match a child to its parent.
struct AddedItem {
    uintptr_t parent;
    std::u16string key;
    std::vector<unsigned char> record;  // as handed over, before the handle was written
    std::u16string caption;
    std::u16string description;
    std::u16string identifier;
    uintptr_t handle;
};

struct ConsoleTree {
    std::map<std::u16string, uintptr_t> nodes;
    std::vector<AddedItem> added;
    std::vector<std::u16string> removed;
    std::vector<std::vector<std::u16string>> messageBoxes;
    std::vector<std::u16string> helpTopics;
    // Incremented before each use and shared by nodes and added items, so no two of them in one
    // tree get the same handle, and none gets zero.
    uintptr_t nextHandle = 0x1000;

    // The fakes are bound as bare function addresses with no context argument, so this one static
    // tree is how they and the tests reach the same state. It outlives each test.
    static ConsoleTree& Current() {
        static ConsoleTree tree;
        return tree;
    }

    // The items added under that key.
    std::vector<AddedItem> AddedWithKey(const std::u16string& key) const {
        // The result holds copies in the order of adding. One key can match several items: the
        // help folder and the panel entry are both added as QuendalAV, under different parents.
        std::vector<AddedItem> found;
        for (const AddedItem& item : added) {
            if (item.key == key) {
                found.push_back(item);
            }
        }
        return found;
    }
};

// The record's layout for the native pointer width.
struct ItemOffsets {
    // The fields are packed, with no padding before pointers. With P at 8, the kind is at 16, the
    // caption at 24, the view at 56 and the identifier at 72, and the whole record takes 84 bytes.
    static constexpr size_t kKind = 8 + P;
    static constexpr size_t kCaption = 16 + P;
    static constexpr size_t kDescription = 16 + 2 * P;
    static constexpr size_t kModule = 16 + 3 * P;
    static constexpr size_t kIcon = 16 + 4 * P;
    static constexpr size_t kExtra = 20 + 4 * P;
    static constexpr size_t kView = 24 + 4 * P;
    static constexpr size_t kOwner = 24 + 5 * P;
    static constexpr size_t kIdentifier = 24 + 6 * P;
    static constexpr size_t kSize = 28 + 7 * P;
};

// A null pointer becomes a visible marker, so a test that expects an empty text fails when the
// console passed null instead.
inline std::u16string CopiedText(const void* record, size_t offset) {
    const auto* text = At<const char16_t*>(record, offset);
    return text == nullptr ? u"(null)" : text;
}

// Only the nodes given to BindConsoleTree are found, not items added later. An unknown name
// returns 0 and leaves the record untouched.
inline uint8_t QND_HOSTCALL FakeFindItem(const char16_t* name, ConsoleItemRecord* item) {
    ConsoleTree& tree = ConsoleTree::Current();
    const auto found = tree.nodes.find(name);
    if (found == tree.nodes.end()) {
        return 0;
    }
    const auto handle = reinterpret_cast<void*>(found->second);
    // Offset 4 need not be aligned for a pointer, so the handle is copied as bytes.
    std::memcpy(reinterpret_cast<unsigned char*>(item) + 4, &handle, P);
    return 1;
}

// The record's bytes are saved first and the new handle is written into the caller's record
// afterwards. The snapshot therefore shows what the console filled in, and the caller can use the
// handle as the parent of its next item.
inline uint8_t QND_HOSTCALL FakeAddItem(void* parent, const char16_t* key,
                                        ConsoleItemRecord* item) {
    ConsoleTree& tree = ConsoleTree::Current();
    const auto* bytes = reinterpret_cast<const unsigned char*>(item);
    AddedItem added{reinterpret_cast<uintptr_t>(parent),
                    key,
                    std::vector<unsigned char>(bytes, bytes + ItemOffsets::kSize),
                    CopiedText(item, ItemOffsets::kCaption),
                    CopiedText(item, ItemOffsets::kDescription),
                    CopiedText(item, ItemOffsets::kIdentifier),
                    ++tree.nextHandle};
    tree.added.push_back(added);
    const auto handle = reinterpret_cast<void*>(added.handle);
    std::memcpy(reinterpret_cast<unsigned char*>(item) + 4, &handle, P);
    return 1;
}

inline uint8_t QND_HOSTCALL FakeRemoveItem(const char16_t* identifier) {
    ConsoleTree::Current().removed.push_back(identifier);
    return 1;
}

// The style is kept as a one-character string so that it fits the list of texts, which keeps only
// its low 16 bits. The last argument is not recorded.
inline uint32_t QND_HOSTCALL FakeMessageBox(const char16_t* a, const char16_t* b,
                                            const char16_t* message, const char16_t* detail,
                                            const char16_t* caption, uint32_t style, uint32_t) {
    ConsoleTree::Current().messageBoxes.push_back(
        {a, b, message, detail, caption, std::u16string(1, static_cast<char16_t>(style))});
    return 1;
}

inline uint32_t QND_HOSTCALL FakeShowTopic(const char16_t* helpSet, const char16_t* topic) {
    ConsoleTree::Current().helpTopics.push_back(std::u16string(helpSet) + u"/" + topic);
    return 1;
}

// Offers the console tree with the nodes the console has, and its help.
inline void BindConsoleTree(const std::vector<std::u16string>& nodes) {
    ConsoleTree& tree = ConsoleTree::Current();
    // The tree is static, so without this reset the items and messages of an earlier test would be
    // counted in the next one. Handles restart too: three nodes get 0x1001 to 0x1003 and the first
    // added item 0x1004.
    tree = ConsoleTree{};
    for (const std::u16string& node : nodes) {
        tree.nodes[node] = ++tree.nextHandle;
    }
    // Slots are found by position, so each index must match the one the console calls through. The
    // slots not set here stay zero.
    std::vector<uintptr_t> gui(40);
    gui[6] = reinterpret_cast<uintptr_t>(&FakeAddItem);
    gui[8] = reinterpret_cast<uintptr_t>(&FakeRemoveItem);
    gui[10] = reinterpret_cast<uintptr_t>(&FakeFindItem);
    gui[26] = reinterpret_cast<uintptr_t>(&FakeMessageBox);
    GUI::Table().Bind(OfferedInterfaceRecord(u"GUIInterface", gui).Data());
    std::vector<uintptr_t> help(9);
    help[2] = reinterpret_cast<uintptr_t>(&FakeShowTopic);
    Help::Table().Bind(OfferedInterfaceRecord(u"HelpInterface", help).Data());
}

}  // namespace qnd::test
