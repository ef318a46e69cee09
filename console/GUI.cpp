/*
 * Forwards each call to a numbered entry of the console's interface table, using the function type
 * declared for it here. Number and type must both agree with the host's table, as the compiler
 * cannot check them against it. The value after the number is the result when the call cannot be
 * forwarded.
 */
#include "console/GUI.h"

#include "framework/host/CallingConvention.h"

namespace qnd::GUI {
namespace {

using FindItemEntry = uint8_t(QND_HOSTCALL*)(const char16_t*, ConsoleItemRecord*);
using AddItemEntry = uint8_t(QND_HOSTCALL*)(void*, const char16_t*, ConsoleItemRecord*);
using RemoveItemEntry = uint8_t(QND_HOSTCALL*)(const char16_t*);
using MessageBoxEntry = uint32_t(QND_HOSTCALL*)(const char16_t*, const char16_t*, const char16_t*,
                                                const char16_t*, const char16_t*, uint32_t,
                                                uint32_t);

}  // namespace

uint8_t FindItem(const char16_t* nodeName, ConsoleItemRecord* item) {
    return Table().Forward<FindItemEntry>(10, uint8_t{0}, nodeName, item);
}

uint8_t AddItem(void* parentItem, const char16_t* key, ConsoleItemRecord* item) {
    return Table().Forward<AddItemEntry>(6, uint8_t{0}, parentItem, key, item);
}

uint8_t RemoveItem(const char16_t* identifier) {
    return Table().Forward<RemoveItemEntry>(8, uint8_t{0}, identifier);
}

uint32_t MessageBox(const char16_t* message, const char16_t* detail, const char16_t* caption,
                    uint32_t style) {
    // The caller's texts become the third to fifth arguments, after two empty ones, and the last
    // argument is a fixed 0.
    return Table().Forward<MessageBoxEntry>(26, uint32_t{0}, u"", u"", message, detail, caption,
                                            style, uint32_t{0});
}

}  // namespace qnd::GUI
