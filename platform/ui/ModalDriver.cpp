#include "platform/ui/ModalDriver.h"

#include <utility>

namespace qnd {
namespace {

ModalDriver& CurrentDriver() {
    thread_local ModalDriver driver;
    return driver;
}

}  // namespace

ScopedModalDriver::ScopedModalDriver(ModalDriver driver)
    : previous_(std::exchange(CurrentDriver(), std::move(driver))) {}

ScopedModalDriver::~ScopedModalDriver() {
    CurrentDriver() = std::move(previous_);
}

void DriveModalDialog(Dialog& dialog) {
    // A copy, so a driver that installs another one for a nested dialog stays alive.
    const ModalDriver driver = CurrentDriver();
    if (driver) {
        driver(dialog);
    }
}

}  // namespace qnd
