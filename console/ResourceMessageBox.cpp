/*
 * Turns three string ids into texts and hands them to the host console's message box, whose answer
 * is returned unchanged.
 */
#include "console/ResourceMessageBox.h"

#include <string>

#include "console/GUI.h"
#include "protocol/ScanTexts.h"

namespace qnd {
namespace {

std::u16string TextOf(uint32_t id) {
    return id == 0 ? std::u16string() : LoadResourceCString(id);
}

}  // namespace

uint32_t ShowResourceMessageBox(uint32_t message, uint32_t detail, uint32_t caption,
                                uint32_t style) {
    // The temporary strings live until the call returns, which keeps the three pointers valid.
    return GUI::MessageBox(TextOf(message).c_str(), TextOf(detail).c_str(), TextOf(caption).c_str(),
                           style);
}

}  // namespace qnd
