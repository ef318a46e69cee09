/*
 * Forwards one page request to entry 2 of the host's table.
 */
#include "console/LoggingUI.h"

#include "framework/host/CallingConvention.h"

namespace qnd::LoggingUI {
namespace {

using AttachPageEntry = uint32_t(QND_HOSTCALL*)(const char16_t*, uint32_t, const void*);

}  // namespace

uint32_t AttachPage(const char16_t* objectName, const void* pageDescription) {
    // The first zero is the result without an entry; the second is an argument passed on to the
    // host.
    return Table().Forward<AttachPageEntry>(2, uint32_t{0}, objectName, uint32_t{0},
                                            pageDescription);
}

}  // namespace qnd::LoggingUI
