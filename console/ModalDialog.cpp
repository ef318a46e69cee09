#include "console/ModalDialog.h"

namespace qnd {
namespace {

ModalDialog::Driver& CurrentDriver() {
    static ModalDialog::Driver driver;
    return driver;
}

}  // namespace

void ModalDialog::SetDriver(Driver driver) {
    CurrentDriver() = std::move(driver);
}

int ModalDialog::DoModal() {
    result_.reset();
    OnInitDialog();
    // A copy, so a driver that replaces itself while it runs stays alive.
    const Driver driver = CurrentDriver();
    if (driver) {
        driver(*this);
    }
    return result_.value_or(kDialogCancel);
}

}  // namespace qnd
