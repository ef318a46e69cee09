// A dialog run modally. Nobody sits at a screen of this console, so each modal run is handed to
// the module's dialog driver (a test, the demo), which acts on the dialog as a user would until
// the dialog ends; a run the driver leaves open ends as cancelled.
#pragma once

#include <functional>
#include <optional>

namespace qnd {

inline constexpr int kDialogOk = 1;
inline constexpr int kDialogCancel = 2;

class ModalDialog {
  public:
    using Driver = std::function<void(ModalDialog& dialog)>;

    // The module's driver; an empty one leaves every run to end as cancelled. Window thread.
    static void SetDriver(Driver driver);

    ModalDialog() = default;
    virtual ~ModalDialog() = default;
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // Initialises the dialog, lets the driver act on it and returns how it ended.
    int DoModal();

    // What buttons 1 and 2 (and the close box, as 2) do.
    virtual void OnOK() { EndDialog(kDialogOk); }
    void OnCancel() { EndDialog(kDialogCancel); }

    bool Ended() const { return result_.has_value(); }

  protected:
    virtual void OnInitDialog() {}
    void EndDialog(int result) { result_ = result; }

  private:
    std::optional<int> result_;
};

}  // namespace qnd
