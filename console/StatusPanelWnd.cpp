/*
 * Drives the status panel's window, from the messages it receives to the page it paints.
 * WindowProcedure wraps Handle, which passes host notifications, engine reports and timer ticks to
 * their handlers. Handlers that change what the page shows write to the shared model under its
 * lock and then invalidate the window; OnPaint composes the page afresh from the model. The
 * console's tasks come back through PanelTaskCallback, which finds the panel and calls
 * OnTaskClicked.
 */
#include "console/StatusPanelWnd.h"

#include <memory>

#include "console/ConsoleEntry.h"
#include "console/ConsoleItems.h"
#include "console/ConsolePanel.h"
#include "console/ConsoleStateModel.h"
#include "console/ControlPanelEntry.h"
#include "console/DialogBlockPageEditor.h"
#include "console/GUI.h"
#include "console/PanelNotificationRecords.h"
#include "console/QndSettingsDialog.h"
#include "framework/host/ConsoleConnections.h"
#include "framework/host/MessageStream.h"
#include "framework/host/ModuleState.h"
#include "platform/WideChar.h"
#include "platform/ui/WindowMessages.h"
#include "platform/ui/WindowStyles.h"
#include "platform/ui/WindowTimers.h"
#include "protocol/ConsoleMessage.h"
#include "protocol/ConsoleMessageCode.h"
#include "protocol/ScanTexts.h"
#include "protocol/UpdateEvent.h"

namespace qnd {
namespace {

// These identifiers add the items, remove them and tell in OnTaskClicked which task was chosen, so
// the uses have to agree.
constexpr char16_t kTaskGroupId[] = u"{QuendalAV}";
constexpr char16_t kSettingsTaskId[] = u"{QuendalAVSettings}";
constexpr char16_t kUpdateTaskId[] = u"{QuendalAVUpdate}";
constexpr uint32_t kTaskGroupCaption = 55;
constexpr uint32_t kTaskGroupDescription = 57;
constexpr uint32_t kSettingsCaption = 58;
constexpr uint32_t kSettingsDescription = 59;
constexpr uint32_t kUpdateCaption = 60;
constexpr uint32_t kUpdateDescription = 61;
constexpr uint32_t kUpdatingText = 62;
constexpr uint32_t kSaveFailedText = 68;
constexpr uint32_t kSaveFailedDetail = 69;
constexpr uint32_t kSaveFailedCaption = 70;
constexpr uint32_t MB_ICONINFORMATION = 0x40;
constexpr uint32_t kStatisticsEveryTicks = 10;

// Module-wide: the console's task items, 0 while absent, and the ticks since the module loaded.
constinit void* taskGroupItem = nullptr;
constinit void* settingsTaskItem = nullptr;
constinit void* updateTaskItem = nullptr;
constinit int32_t tickCount = 1;

// The task record's notification: the console chose one of the panel's tasks. Always 0.
uint32_t QND_HOSTCALL PanelTaskCallback(const void* record);

}  // namespace

StatusPanelWnd::StatusPanelWnd(ConsoleStateModel& model) : model_(model) {
    taskRecord_.head.size = sizeof(ConsoleViewRecord);
    taskRecord_.notification = &PanelTaskCallback;
}

StatusPanelWnd::~StatusPanelWnd() {
    StopTimer();
}

// Only the size is taken from the rectangle: left 10, top 20, right 310, bottom 220 gives 300 by
// 200.
bool StatusPanelWnd::Create(WindowHandle parent, const int32_t rectangle[4]) {
    return CreateWindow(parent, {WS_CHILD | WS_CLIPSIBLINGS, WS_EX_NOPARENTNOTIFY},
                        {rectangle[2] - rectangle[0], rectangle[3] - rectangle[1]});
}

intptr_t StatusPanelWnd::WindowProcedure(uint32_t message, uintptr_t first, intptr_t second) {
    // Nothing escapes a message handler: it drops what it was doing and gives its usual result.
    try {
        return Handle(message, first, second);
    } catch (...) {
        // -1 from WM_CREATE makes Windows give up creating the window; 0 would report success for
        // a half-built panel.
        return message == WM_CREATE ? -1 : 0;
    }
}

intptr_t StatusPanelWnd::Handle(uint32_t message, uintptr_t first, intptr_t second) {
    switch (message) {
        case kHostNotificationWindowMessage: {
            const auto* record = reinterpret_cast<const PanelNotificationRecord*>(second);
            if (record != nullptr) {
                OnHostNotification(record->kind);
            }
            return 0;
        }
        case kEngineReportWindowMessage:
            OnEngineMessage(first, second);
            return 0;
        case WM_TIMER:
            OnTimer();
            return 0;
        case WM_DESTROY:
            // The window handle is still valid here. StopTimer clears the id, so its later call
            // from the destructor does nothing.
            StopTimer();
            return 0;
        case WM_SETFOCUS:
            return 0;
        default:
            return ScrollingMarkupWnd::WindowProcedure(message, first, second);
    }
}

int StatusPanelWnd::OnCreate() {
    if (ScrollingMarkupWnd::OnCreate() == -1) {
        return -1;
    }
    StartTimer();
    // The page is composed from these templates, so without them creation fails, and the timer
    // just started is stopped first.
    if (!templates_.Load()) {
        StopTimer();
        return -1;
    }
    return 0;
}

void StatusPanelWnd::StartTimer() {
    // Window::Handle needs its qualifier because this class's own Handle, the message dispatcher,
    // hides it. An id of 0 means that no timer runs.
    timerId_ = SetWindowTimer(Window::Handle(), kPanelTimer, kPanelTimerMilliseconds);
}

void StatusPanelWnd::StopTimer() {
    if (timerId_ != 0) {
        KillWindowTimer(Window::Handle(), timerId_);
    }
    timerId_ = 0;
}

void StatusPanelWnd::OnHostNotification(uint32_t kind) {
    const ModuleStateGuard moduleState(ConsoleModule());
    if (kind == kPanelShown) {
        // The group comes first because both tasks are added under it. The null checks keep a
        // repeated notification from adding an item twice.
        if (taskGroupItem == nullptr) {
            taskGroupItem = AddTaskGroup(u"QuendalAV", kTaskGroupCaption, kTaskGroupDescription, 0,
                                         kTaskGroupId);
        }
        ConsoleRights rights;
        {
            // Held only to copy the rights, so the calls that add tasks run without the model's
            // lock.
            const WriteLockGuard lock(model_.Lock());
            rights = model_.State().Rights;
        }
        // Rights are looked at only when the panel is shown; a right granted later brings its task
        // at the next such notification.
        if (settingsTaskItem == nullptr && rights.Settings != 0) {
            settingsTaskItem = AddTask(taskGroupItem, u"Settings", kSettingsCaption,
                                       kSettingsDescription, this, &taskRecord_, kSettingsTaskId);
        }
        if (updateTaskItem == nullptr && rights.Update != 0) {
            updateTaskItem = AddTask(taskGroupItem, u"Update", kUpdateCaption, kUpdateDescription,
                                     this, &taskRecord_, kUpdateTaskId);
        }
        // Asks at once, so a newly shown panel need not wait for the tenth tick.
        model_.RequestStatistics();
        // After creation the timer already runs; it has to be started again only once hiding has
        // stopped it.
        if (timerId_ == 0) {
            StartTimer();
        }
    } else if (kind == kPanelHidden) {
        // The tasks go before their group, and the cleared pointers let the next showing add them
        // again.
        GUI::RemoveItem(kSettingsTaskId);
        settingsTaskItem = nullptr;
        GUI::RemoveItem(kUpdateTaskId);
        updateTaskItem = nullptr;
        GUI::RemoveItem(kTaskGroupId);
        taskGroupItem = nullptr;
        StopTimer();
    }
}

void StatusPanelWnd::OnTimer() {
    // The count starts at 1, so the tenth tick is the first to ask. Hiding does not reset it:
    // after 7 ticks and a pause, the third new tick reads 10 and asks.
    const int32_t ticks = tickCount++;
    if (ticks % kStatisticsEveryTicks == 0) {
        model_.RequestStatistics();
    }
}

bool StatusPanelWnd::OnTaskClicked(const char16_t* chosenTask) {
    if (chosenTask == nullptr) {
        return false;
    }
    if (EqualsNoCase(chosenTask, kUpdateTaskId)) {
        {
            // The text and its note are made under one lock. The lock is released before the
            // repaint and the broadcast.
            const WriteLockGuard lock(model_.Lock());
            model_.State().Activity.StatusText = LoadResourceCString(kUpdatingText);
            model_.NoteStatisticsChanged();
        }
        Invalidate();
        BroadcastToConsoles(ConsoleMessage(kMessageUpdateNow));
    } else if (EqualsNoCase(chosenTask, kSettingsTaskId)) {
        ShowSettingsDialog();
    }
    return false;
}

void StatusPanelWnd::ShowSettingsDialog() {
    // The sheet works on its own copy and sends the settings to the engine only after OK.
    DialogBlockPageEditor editor;
    // The editor is a local object passed by pointer, so it must not be used after this call
    // returns.
    EditEngineSettings(model_, &editor);
}

void StatusPanelWnd::OnEngineMessage(uintptr_t code, intptr_t value) {
    switch (code) {
        case kMessageStatistics:
        case kMessageDatabaseInfo:
            // The message's value is not used; the repaint reads the model.
            Invalidate();
            break;
        case kMessageUpdateEvent:
            if (value != 0) {
                // Takes ownership of the copy, which is deleted even when applying it throws. The
                // sender must have made it with new and must not free it.
                const std::unique_ptr<UpdateEventCopy> event(
                    reinterpret_cast<UpdateEventCopy*>(value));
                ApplyUpdateEvent(*event);
                Invalidate();
            }
            break;
        case kMessageBlockPageSaved:
            // Only a zero value, a failed save, is reported; success stays silent.
            if (value == 0) {
                const std::u16string text = LoadResourceCString(kSaveFailedText);
                const std::u16string detail = LoadResourceCString(kSaveFailedDetail);
                const std::u16string caption = LoadResourceCString(kSaveFailedCaption);
                GUI::MessageBox(text.c_str(), detail.c_str(), caption.c_str(), MB_ICONINFORMATION);
            }
            break;
        default:
            break;
    }
}

void StatusPanelWnd::ApplyUpdateEvent(UpdateEventCopy& event) {
    // Read whole before anything changes, so a malformed copy changes nothing.
    UpdateEvent update;
    update.Read(event.message);
    const WriteLockGuard lock(model_.Lock());
    ConsoleState& state = model_.State();
    // The update has ended, unless newer progress says otherwise.
    const bool ended = update.EndsUpdate() && model_.TakeProgressChange(event.arrival);
    // What arrived after it, a 102's status text say, stays.
    if (model_.TakeStatisticsChange(event.arrival)) {
        state.Activity = update.Before.Activity;
        state.Database.BasesDate = update.Before.BasesDate;
    }
    // Must follow the assignment of Activity, which would overwrite the zeros: an event carrying
    // 80 percent still ends at 0.
    if (ended) {
        state.Activity.UpdateProgressValue = 0;
        state.Activity.UpdatePercent = 0;
    }
}

void StatusPanelWnd::OnPaint() {
    // Composing before the base class paints is what makes Invalidate enough to show a changed
    // state.
    ComposePage();
    ScrollingMarkupWnd::OnPaint();
}

void StatusPanelWnd::OnSize(WindowSize size) {
    const ModuleStateGuard moduleState(ConsoleModule());
    ScrollingMarkupWnd::OnSize(size);
}

void StatusPanelWnd::ComposePage() {
    std::u16string page;
    {
        // Composing reads the live state and needs the lock; SetMarkup works on the finished
        // string after its release.
        const WriteLockGuard lock(model_.Lock());
        page = ComposeStatusPage(templates_, model_.State());
    }
    SetMarkup(page);
}

namespace {

uint32_t QND_HOSTCALL PanelTaskCallback(const void* record) {
    try {
        if (record == nullptr) {
            return 0;
        }
        const ModuleStateGuard moduleState(ConsoleModule());
        const auto* task = static_cast<const TaskNotificationRecord*>(record);
        const PanelCall call;
        StatusPanelWnd* const panel = StatusPanelOf(call);
        // The owner is only compared, not dereferenced, so a record naming a different panel is
        // ignored.
        if (task->kind == kTaskChosen && panel != nullptr && task->owner == panel) {
            panel->OnTaskClicked(task->chosenTask);
        }
    } catch (...) {
        // Nothing reaches the console.
    }
    return 0;
}

}  // namespace

}  // namespace qnd
