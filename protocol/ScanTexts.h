// Display texts of scan results, actions and updater errors, from the component's strings.
#pragma once

#include <cstdint>
#include <string>

namespace qnd {

// The component's string of that id; empty when it has none.
std::u16string LoadResourceCString(uint32_t id);

// "Unknown" for a value that is not a ScanAction.
std::u16string GetActionName(int32_t action);
// "Unknown" for a value that is not a ScanResultCode.
std::u16string GetResultName(int32_t result);
std::u16string GetResultDescription(int32_t result);
// The status text an updater error code puts on the console; empty outside 0 to 51.
std::u16string GetUpdaterEventText(int32_t code);

}  // namespace qnd
