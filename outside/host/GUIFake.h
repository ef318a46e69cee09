// The management console's "GUIInterface": a tree of named nodes that items are added to and
// removed from, and its message box. It also plays the console's side of the items' views: it
// calls their view callbacks as the console does, each logged with the thread it is called on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "framework/host/ConsoleViewRecord.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/RecordedList.h"
#include "platform/ui/Window.h"

namespace qnd {

class GUIFake : public ActiveFake<GUIFake> {
  public:
    struct Item {
        void* parent;
        std::u16string key;
        std::u16string identifier;
        uint32_t kind;
        const ConsoleViewRecord* view;
        void* owner;
        void* handle;
    };

    const char16_t* Name() const override { return u"GUIInterface"; }
    size_t EntryCount() const override { return 40; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    // A node the console has, found by its name.
    void AddNode(const std::u16string& name);

    std::vector<Item> Added() const { return added_.All(); }
    std::vector<std::u16string> Removed() const { return removed_.All(); }
    // The message and caption of each message box shown.
    std::vector<std::u16string> MessageBoxes() const { return messageBoxes_.All(); }
    // The item last added with that identifier.
    std::optional<Item> FindAdded(const std::u16string& identifier) const;

    // The view callbacks of an item, called as the console calls them.
    WindowHandle CreateWindow(const Item& item, WindowHandle parent, int32_t width,
                              int32_t height) const;
    void NotifyView(const Item& item, uint32_t kind) const;
    // Runs at the start of each look-up of a node, on the thread that looks it up.
    void OnFindItem(std::function<void(const std::u16string& name)> hook);

    // The user chose the task item in the console's task list.
    void ChooseTask(const Item& task) const;

  private:
    friend struct GUIEntries;

    mutable std::mutex mutex_;
    std::function<void(const std::u16string&)> findHook_;
    std::map<std::u16string, uintptr_t> nodes_;
    uintptr_t lastHandle_ = 0x1000;
    RecordedList<Item> added_;
    RecordedList<std::u16string> removed_;
    RecordedList<std::u16string> messageBoxes_;
};

}  // namespace qnd
