/*
 * Makes the status panel and its console entry, and serves the callbacks the console then makes on
 * that entry. The panel is created without a window once the engine has granted the panel right;
 * its address goes to the console as the entry's owner and comes back in later requests, where it
 * is matched against the panel now kept. Callbacks that use the panel hold a PanelCall, which
 * keeps the object alive and makes the component's stop wait for them. Window work goes to the
 * panel by sent messages, except for creating the window itself.
 */
#include "console/ControlPanelEntry.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "console/ConsoleEntry.h"
#include "console/ConsoleItems.h"
#include "console/ConsolePanel.h"
#include "console/ConsoleStateModel.h"
#include "console/HelpTopics.h"
#include "console/PanelNotificationRecords.h"
#include "console/ResourceText.h"
#include "console/StatusPanelWnd.h"
#include "framework/host/ModuleState.h"
#include "platform/WideChar.h"
#include "platform/ui/WindowSend.h"
#include "platform/ui/WindowVisibility.h"

namespace qnd {
namespace {

constexpr char16_t kPanelKey[] = u"QuendalAV";
constexpr char16_t kPanelIdentifier[] = u"{QndGUI}";
constexpr uint32_t kPanelCaption = 55;
constexpr uint32_t kPanelDescription = 56;

// No exception leaves a view callback: it drops what it was doing and gives its failure result.
template <class Result, class Action>
Result Guarded(Result failure, Action action) {
    try {
        return action();
    } catch (...) {
        return failure;
    }
}

// The call's panel when it is the owner named, else null.
StatusPanelWnd* PanelOwning(const PanelCall& call, const void* owner) {
    StatusPanelWnd* const panel = StatusPanelOf(call);
    // The owner is compared as an address and not dereferenced, so one left from a panel already
    // released gives null. It must be the StatusPanelWnd address, as that is what
    // CreateControlPanelEntry hands out.
    return panel != nullptr && owner == panel ? panel : nullptr;
}

void* QND_HOSTCALL CreatePanelWindowCallback(const void* request) {
    return Guarded<void*>(nullptr, [request]() -> void* {
        const ModuleStateGuard moduleState(ConsoleModule());
        if (request == nullptr) {
            return nullptr;
        }
        const auto* view = static_cast<const ConsoleViewRequest*>(request);
        const PanelCall call;
        StatusPanelWnd* const panel = PanelOwning(call, view->owner);
        if (panel == nullptr) {
            return nullptr;
        }
        int32_t rectangle[4];
        // Copied as bytes, so the four 32-bit values need no particular alignment or type in the
        // host's record.
        std::memcpy(rectangle,
                    reinterpret_cast<const char*>(view) + offsetof(ConsoleViewRequest, rectangle),
                    sizeof rectangle);
        const auto parent = reinterpret_cast<WindowHandle>(view->parentWindow);
        if (!panel->Create(parent, rectangle)) {
            return nullptr;
        }
        return reinterpret_cast<void*>(panel->Window::Handle());
    });
}

uint32_t QND_HOSTCALL PanelNotificationCallback(const void* record) {
    return Guarded<uint32_t>(0, [record]() -> uint32_t {
        const ModuleStateGuard moduleState(ConsoleModule());
        if (record == nullptr) {
            return 0;
        }
        const auto* notification = static_cast<const PanelNotificationRecord*>(record);
        const PanelCall call;
        if (StatusPanelWnd* const panel = PanelOwning(call, notification->owner)) {
            // Sent, not posted: the message carries only a pointer to the host's record, which
            // need not outlive this callback.
            SendWindowMessage(panel->Window::Handle(), kHostNotificationWindowMessage, 0,
                              reinterpret_cast<intptr_t>(record));
        }
        return 0;
    });
}

char16_t* QND_HOSTCALL PanelContentCallback(const char16_t* path) {
    return Guarded<char16_t*>(nullptr, [path]() -> char16_t* {
        const ModuleStateGuard moduleState(ConsoleModule());
        // The page answered for is kPanelHelpKey followed by \Main, in any letter case. Its last
        // two parts repeat kPanelKey and the page key in RegisterPanelHelpNode, so these change
        // together.
        const std::u16string mainPage = std::u16string(kPanelHelpKey) + u"\\Main";
        if (path == nullptr || !EqualsNoCase(path, mainPage.c_str())) {
            return nullptr;
        }
        std::u16string html;
        LoadHtmlResourceText(html, kPanelHelpPage);
        // The host gets its own copy and returns it through FreePanelContentCallback, so malloc
        // here must stay paired with free there. The extra unit is the terminator: 10 units of
        // text take 11 * 2 = 22 bytes.
        auto* copy = static_cast<char16_t*>(std::malloc((html.size() + 1) * sizeof(char16_t)));
        if (copy != nullptr) {
            std::memcpy(copy, html.c_str(), (html.size() + 1) * sizeof(char16_t));
        }
        return copy;
    });
}

void QND_HOSTCALL FreePanelContentCallback(char16_t* content) {
    std::free(content);
}

uint32_t QND_HOSTCALL PanelHelpCallback(const void* record) {
    return Guarded<uint32_t>(0, [record]() -> uint32_t {
        const PanelCall call;
        if (record == nullptr ||
            PanelOwning(call, static_cast<const PanelHelpRecord*>(record)->owner) == nullptr) {
            return 0;
        }
        ShowHelpTopic(kConsoleHelpSet, u"qnd_panel.htm");
        return 1;
    });
}

ConsoleViewRecord MakePanelViewRecord() {
    // Zeroed first, so entries not set below stay null.
    ConsoleViewRecord record{};
    record.head.size = sizeof(ConsoleViewRecord);
    record.createWindow = &CreatePanelWindowCallback;
    record.notification = &PanelNotificationCallback;
    record.content = &PanelContentCallback;
    record.freeContent = &FreePanelContentCallback;
    record.help = &PanelHelpCallback;
    return record;
}

void RegisterPanelHelpNode(const char16_t* nodeName, const char16_t* key) {
    void* const node = FindConsoleNode(nodeName);
    if (node == nullptr) {
        return;
    }
    void* const folder = AddHelpFolder(node, key, u"");
    // When the folder was not added, its null handle makes AddHelpPage use the help node as the
    // parent.
    AddHelpPage(folder, u"Main", &PanelViewRecord(), u"");
}

}  // namespace

StatusPanelWnd* StatusPanelOf(const PanelCall& call) {
    // Null as well when the kept window is of another class.
    return dynamic_cast<StatusPanelWnd*>(call.Panel().get());
}

const ConsoleViewRecord& PanelViewRecord() {
    // Static because the console is given its address, for the help page and for the entry.
    static const ConsoleViewRecord record = MakePanelViewRecord();
    return record;
}

void CreateControlPanelEntry(ConsoleStateModel& model) {
    const ModuleStateGuard moduleState(ConsoleModule());
    // Stop waits for the call, so that no item is added once it has returned.
    const PanelCall call;
    uint32_t panelRight = 0;
    {
        const WriteLockGuard lock(model.Lock());
        panelRight = model.State().Rights.Panel;
    }
    if (panelRight == 0 || call.Panel() != nullptr) {
        return;
    }
    // Its window is created later, on the host's window thread.
    const auto panel = std::make_shared<StatusPanelWnd>(model);
    // Can refuse although the call saw no panel: another thread may have kept one since, or the
    // stop may have begun. The new object is then dropped. Keeping it comes before adding the
    // items, because a callback for them finds its panel only through the slot.
    if (!KeepPanel(panel)) {
        return;
    }
    void* const controlPanel = FindConsoleNode(u"{ControlPanel}");
    if (controlPanel == nullptr) {
        return;
    }
    RegisterPanelHelpNode(u"{ControlPanelHelp}", kPanelKey);
    AddControlPanelItem(controlPanel, kPanelKey, kPanelCaption, kPanelDescription, kComponentIcon,
                        &PanelViewRecord(), panel.get(), kPanelIdentifier, 0);
}

void ShowOrCreatePanel(ConsoleStateModel& model) {
    const PanelCall call;
    // CreateControlPanelEntry checks the panel right itself, so without that right nothing is made
    // here.
    if (call.Panel() == nullptr) {
        CreateControlPanelEntry(model);
        return;
    }
    // The handle alone: the panel object is the window thread's.
    const WindowHandle window = call.Panel()->Handle();
    if (!IsWindowVisible(window)) {
        return;
    }
    // Goes straight to the window, past PanelNotificationCallback and its owner check, so the
    // owner can stay null. The record is on this stack, which the send requires to last until it
    // returns.
    PanelNotificationRecord shown{};
    shown.kind = kPanelShown;
    SendWindowMessage(window, kHostNotificationWindowMessage, 0,
                      reinterpret_cast<intptr_t>(&shown));
}

}  // namespace qnd
