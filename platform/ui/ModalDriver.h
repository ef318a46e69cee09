// Who answers a modal dialog. A dialog run modally is handed to the calling thread's innermost
// driver once it is initialised; the driver acts as the user would (sets values, presses
// buttons). A dialog the driver leaves open ends with IDCANCEL, as does one run with no driver.
#pragma once

#include <functional>

namespace qnd {

class Dialog;

using ModalDriver = std::function<void(Dialog&)>;

// Installs a driver for the calling thread while it lives; drivers nest.
class ScopedModalDriver {
  public:
    explicit ScopedModalDriver(ModalDriver driver);
    ~ScopedModalDriver();
    ScopedModalDriver(const ScopedModalDriver&) = delete;
    ScopedModalDriver& operator=(const ScopedModalDriver&) = delete;

  private:
    ModalDriver previous_;
};

// Runs the innermost driver on the dialog; nothing when there is none.
void DriveModalDialog(Dialog& dialog);

}  // namespace qnd
