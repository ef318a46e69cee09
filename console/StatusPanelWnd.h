// The console's status panel: the page of the engine's state and statistics, its tasks in the
// console's task list while it is shown, and a one-second timer that asks for statistics every
// tenth tick. Engine messages reach it as the posted message 2023, the console's notifications
// as the sent message 1391; everything runs on the window thread.
#pragma once

#include <cstdint>

#include "console/ScrollingMarkupWnd.h"
#include "console/StatusPanelPage.h"
#include "framework/host/ConsoleViewRecord.h"

namespace qnd {

class ConsoleStateModel;
struct UpdateEventCopy;

inline constexpr uintptr_t kPanelTimer = 1;
inline constexpr uint32_t kPanelTimerMilliseconds = 1000;

class StatusPanelWnd : public ScrollingMarkupWnd {
  public:
    explicit StatusPanelWnd(ConsoleStateModel& model);
    ~StatusPanelWnd() override;

    // Creates the window in the parent with the rectangle's size (left, top, right, bottom).
    bool Create(WindowHandle parent, const int32_t rectangle[4]);

    // False, after acting on the task the identifier names.
    bool OnTaskClicked(const char16_t* chosenTask);

    uintptr_t TimerId() const { return timerId_; }
    const ConsoleViewRecord& TaskRecord() const { return taskRecord_; }

  protected:
    intptr_t WindowProcedure(uint32_t message, uintptr_t first, intptr_t second) override;
    int OnCreate() override;
    void OnPaint() override;
    void OnSize(WindowSize size) override;

  private:
    intptr_t Handle(uint32_t message, uintptr_t first, intptr_t second);
    void OnHostNotification(uint32_t kind);
    void OnEngineMessage(uintptr_t code, intptr_t value);
    void ApplyUpdateEvent(UpdateEventCopy& event);
    void OnTimer();
    void StartTimer();
    void StopTimer();
    void ShowSettingsDialog();
    void ComposePage();

    ConsoleStateModel& model_;
    uintptr_t timerId_ = 0;
    StatusPanelTemplates templates_;
    ConsoleViewRecord taskRecord_{};
};

}  // namespace qnd
