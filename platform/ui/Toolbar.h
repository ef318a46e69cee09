// A toolbar of command buttons. A click on a button of an available toolbar sends the dialog
// WM_COMMAND with the button's command id, as a menu command would.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/Control.h"

namespace qnd {

class Toolbar : public Control {
  public:
    struct Command {
        int id;
        std::u16string caption;
    };

    Toolbar(Dialog& owner, int id, std::u16string name) : Control(owner, id, std::move(name)) {}

    void AddButton(int commandId, std::u16string caption);
    const std::vector<Command>& Buttons() const { return buttons_; }

    // An unavailable toolbar is hidden and takes no clicks.
    bool IsAvailable() const { return IsVisible(); }
    void SetAvailable(bool available) { Show(available); }

    // The user's click on the button with that command id; false when there is none or the
    // toolbar is unavailable or disabled.
    bool Click(int commandId);

  private:
    std::vector<Command> buttons_;
};

}  // namespace qnd
