// A headless dialog: a window whose controls are made when it is created, that exchanges
// values between its controls and its members (DoDataExchange), and that routes the controls'
// notifications to OnCommand. Run modally, it is answered by the thread's modal driver.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Window.h"

namespace qnd {

class DataExchange;
class RadioButton;

class Dialog : public Window {
  public:
    explicit Dialog(std::u16string title = {}, Dialog* parent = nullptr);
    ~Dialog() override;

    const std::u16string& Title() const { return title_; }
    void SetTitle(std::u16string title) { title_ = std::move(title); }
    Dialog* Parent() const { return parent_; }

    // Makes the dialog's handle on the calling thread and its controls (CreateControls), and
    // runs OnInitDialog; once only. False when OnInitDialog refused.
    bool Create();
    bool IsCreated() const { return created_; }

    // Creates the dialog, hands it to the modal driver, and returns what EndDialog was given,
    // or IDCANCEL.
    int DoModal();
    void EndDialog(int result);
    bool HasEnded() const { return ended_; }
    int Result() const { return result_; }

    // False when the exchange failed (a prompt was shown; the values are partly exchanged).
    bool UpdateData(bool saveAndValidate);

    Control* FindControl(int id) const;
    // The control of that id and kind; throws std::out_of_range when there is none.
    template <class C>
    C& Item(int id) const {
        C* const control = dynamic_cast<C*>(FindControl(id));
        if (control == nullptr) {
            throw std::out_of_range("no such control");
        }
        return *control;
    }
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    // The radio buttons of the group that the one with that id belongs to.
    std::vector<RadioButton*> RadioGroupOf(int id) const;

    // Command messages go to OnCommand, help to OnHelpInfo.
    intptr_t OnMessage(uint32_t message, uintptr_t first, intptr_t second) override;

  protected:
    template <class C, class... Arguments>
    C& AddControl(Arguments&&... arguments) {
        auto control = std::make_unique<C>(*this, std::forward<Arguments>(arguments)...);
        C& added = *control;
        controls_.push_back(std::move(control));
        return added;
    }

    // The dialog's template: adds its controls.
    virtual void CreateControls() {}
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange&) {}
    // Buttons IDOK and IDCANCEL arrive here; the defaults end the dialog, OK only after a
    // good exchange.
    virtual void OnCommand(int id, uint16_t code);
    virtual void OnOK();
    virtual void OnCancel();
    virtual bool OnHelpInfo() { return false; }

  private:
    std::u16string title_;
    Dialog* parent_;
    std::vector<std::unique_ptr<Control>> controls_;
    bool created_ = false;
    bool ended_ = false;
    int result_ = 0;
};

}  // namespace qnd
