/*
 * Plays the console in both directions. Calls from the component land in static entry functions,
 * which reach the live fake, log the call and read or change its state; calls toward the component
 * go through the callbacks in an item's view record and are logged just before they are made.
 * AddItem links the two: it keeps the view and owner pointers that CreateWindow, NotifyView and
 * ChooseTask use later, so the view record must stay valid that long. One mutex guards the nodes,
 * the hook and the handle counter.
 */
#include "outside/host/GUIFake.h"

#include <cstring>

#include "framework/host/CallingConvention.h"
#include "framework/host/ConsoleItemRecord.h"
#include "outside/host/FakeHost.h"

namespace qnd {
namespace {

// The console's record of a shown or hidden view: the owner at 4, the kind after it.
#pragma pack(push, 1)
struct ViewNotification {
    uint32_t reserved1;
    void* owner;
    uint32_t kind;
    uint32_t reserved2[5];
};

// The console's record of a chosen task: as a view's, with the task's identifier text at 0x1C.
struct TaskChoice {
    uint32_t reserved1;
    void* owner;
    uint32_t kind;
    // One word fewer than in the view's record, which makes room for the pointer: with 4-byte
    // pointers the identifier falls at 4 + 4 + 4 + 16 = 28, which is 0x1C. The packing keeps
    // padding out of that sum.
    uint32_t reserved2[4];
    const char16_t* identifier;
};
#pragma pack(pop)

constexpr uint32_t kTaskChosen = 1;

void RecordIntoComponent(const char* entry) {
    if (FakeHost* const host = FakeHost::Active()) {
        host->Log().RecordIntoComponent(entry);
    }
}

void WriteHandle(ConsoleItemRecord* item, uintptr_t handle) {
    void* const value = reinterpret_cast<void*>(handle);
    // Copied as bytes at the field's offset, so the field needs no particular alignment and the
    // rest of the component's record stays as it was.
    std::memcpy(reinterpret_cast<unsigned char*>(item) + offsetof(ConsoleItemRecord, itemHandle),
                &value, sizeof value);
}

}  // namespace

struct GUIEntries {
    static uint8_t QND_HOSTCALL FindItem(const char16_t* name, ConsoleItemRecord* item) {
        GUIFake& fake = GUIFake::Active();
        FakeInterface::RecordHostCall("GUI::FindItem", {FakeInterface::Copied(name)});
        std::function<void(const std::u16string&)> hook;
        {
            // The hook is copied under the lock but run outside it, because a hook that calls
            // AddNode takes the same mutex. A node it adds is already found by this look-up.
            const std::lock_guard lock(fake.mutex_);
            hook = fake.findHook_;
        }
        if (hook) {
            hook(FakeInterface::Copied(name));
        }
        uintptr_t handle = 0;
        {
            const std::lock_guard lock(fake.mutex_);
            const auto found = fake.nodes_.find(FakeInterface::Copied(name));
            // A null item fails even for a known name, as there is nowhere to put the handle.
            if (found == fake.nodes_.end() || item == nullptr) {
                return 0;
            }
            handle = found->second;
        }
        WriteHandle(item, handle);
        return 1;
    }

    static uint8_t QND_HOSTCALL AddItem(void* parent, const char16_t* key,
                                        ConsoleItemRecord* item) {
        GUIFake& fake = GUIFake::Active();
        FakeInterface::RecordHostCall("GUI::AddItem", {FakeInterface::Copied(key)});
        if (item == nullptr) {
            return 0;
        }
        ConsoleItemRecord copy;
        std::memcpy(&copy, item, sizeof copy);
        uintptr_t handle = 0;
        {
            const std::lock_guard lock(fake.mutex_);
            // Nodes and items draw on one counter that starts at 0x1000, so the first handle given
            // out is 0x1001 and a node's handle differs from an item's.
            handle = ++fake.lastHandle_;
        }
        // Items go into a list of their own and not among the nodes, so FindItem does not find
        // them.
        fake.added_.Add({parent, FakeInterface::Copied(key), FakeInterface::Copied(copy.identifier),
                         copy.kindFlags, static_cast<const ConsoleViewRecord*>(copy.viewRecord),
                         copy.owner, reinterpret_cast<void*>(handle)});
        WriteHandle(item, handle);
        return 1;
    }

    static uint8_t QND_HOSTCALL RemoveItem(const char16_t* identifier) {
        FakeInterface::RecordHostCall("GUI::RemoveItem", {FakeInterface::Copied(identifier)});
        // Only the identifier is noted; the list of added items is untouched, so FindAdded still
        // returns a removed item.
        GUIFake::Active().removed_.Add(FakeInterface::Copied(identifier));
        return 1;
    }

    static uint32_t QND_HOSTCALL MessageBox(const char16_t*, const char16_t*,
                                            const char16_t* message, const char16_t*,
                                            const char16_t* caption, uint32_t, uint32_t) {
        FakeInterface::RecordHostCall("GUI::MessageBox", {FakeInterface::Copied(message)});
        GUIFake::Active().messageBoxes_.Add(FakeInterface::Copied(message) + u"|" +
                                            FakeInterface::Copied(caption));
        return 1;
    }
};

void GUIFake::FillEntries(std::vector<uintptr_t>& entries) {
    // The indexes are written unchecked, so the vector must already hold EntryCount() elements; 40
    // covers the highest index, 26.
    entries[6] = EntryOf(&GUIEntries::AddItem);
    entries[8] = EntryOf(&GUIEntries::RemoveItem);
    entries[10] = EntryOf(&GUIEntries::FindItem);
    entries[26] = EntryOf(&GUIEntries::MessageBox);
}

void GUIFake::OnFindItem(std::function<void(const std::u16string& name)> hook) {
    const std::lock_guard lock(mutex_);
    findHook_ = std::move(hook);
}

void GUIFake::AddNode(const std::u16string& name) {
    const std::lock_guard lock(mutex_);
    // Adding a known name again gives that node a new handle.
    nodes_[name] = ++lastHandle_;
}

std::optional<GUIFake::Item> GUIFake::FindAdded(const std::u16string& identifier) const {
    std::optional<Item> found;
    for (const Item& item : Added()) {
        if (item.identifier == identifier) {
            // The scan goes on after a match, so that a later item with the same identifier
            // replaces an earlier one.
            found = item;
        }
    }
    return found;
}

WindowHandle GUIFake::CreateWindow(const Item& item, WindowHandle parent, int32_t width,
                                   int32_t height) const {
    RecordIntoComponent("CreatePanelWindow");
    // Zeroed first, so the rectangle's slots 0 and 1 stay 0. The request is a local and is gone
    // once the callback returns.
    ConsoleViewRequest request{};
    request.owner = item.owner;
    request.parentWindow = reinterpret_cast<void*>(parent);
    request.rectangle[2] = width;
    request.rectangle[3] = height;
    return reinterpret_cast<WindowHandle>(item.view->createWindow(&request));
}

void GUIFake::NotifyView(const Item& item, uint32_t kind) const {
    RecordIntoComponent("PanelNotification");
    ViewNotification notification{};
    notification.owner = item.owner;
    notification.kind = kind;
    item.view->notification(&notification);
}

void GUIFake::ChooseTask(const Item& task) const {
    RecordIntoComponent("TaskChosen");
    TaskChoice choice{};
    choice.owner = task.owner;
    choice.kind = kTaskChosen;
    // The text is borrowed from the task item, so a component that needs it after the callback has
    // to copy it.
    choice.identifier = task.identifier.c_str();
    task.view->notification(&choice);
}

}  // namespace qnd
