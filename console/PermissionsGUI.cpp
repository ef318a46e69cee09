/*
 * Forwards one page request to entry 1 of the host's table; without that entry the result is 0.
 */
#include "console/PermissionsGUI.h"

#include "framework/host/CallingConvention.h"

namespace qnd::PermissionsGUI {
namespace {

using AttachPageEntry = uint8_t(QND_HOSTCALL*)(const void*, const char16_t*);

}  // namespace

uint8_t AttachPage(const void* pageDescription, const char16_t* objectName) {
    // The page comes before the object name here, the reverse of LoggingUI::AttachPage.
    return Table().Forward<AttachPageEntry>(1, uint8_t{0}, pageDescription, objectName);
}

}  // namespace qnd::PermissionsGUI
