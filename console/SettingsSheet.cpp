/*
 * Holds one std::function in a function-local static built on first use; a reference handed out
 * earlier sees later replacements.
 */
#include "console/SettingsSheet.h"

#include <utility>

namespace qnd {
namespace {

SettingsSheetRunner& Runner() {
    static SettingsSheetRunner runner;
    return runner;
}

}  // namespace

void SetSettingsSheetRunner(SettingsSheetRunner runner) {
    Runner() = std::move(runner);
}

const SettingsSheetRunner& GetSettingsSheetRunner() {
    return Runner();
}

}  // namespace qnd
