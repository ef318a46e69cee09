/*
 * Writes each raised or resolved notification into the active FakeHost's log and puts both entry
 * points in their slots of the interface table.
 */
#include "outside/host/NotificationFake.h"

#include "framework/host/CallingConvention.h"
#include "outside/host/FakeHost.h"

namespace qnd {
namespace {

// A null pointer cannot build a std::u16string, so it is logged as "(null)"; an empty text stays
// empty and can be told apart.
std::u16string TextOf(const char16_t* text) {
    return text == nullptr ? u"(null)" : text;
}

void QND_HOSTCALL Raise(const char16_t* title, const char16_t* message, const char16_t* details) {
    FakeHost::Active()->Log().Record("Notification::Raise",
                                     {TextOf(title), TextOf(message), TextOf(details)});
}

void QND_HOSTCALL Resolve(const char16_t* title, const char16_t* resolution) {
    FakeHost::Active()->Log().Record("Notification::Resolve", {TextOf(title), TextOf(resolution)});
}

}  // namespace

void NotificationFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[Notification::kRaise] = EntryOf(&Raise);
    entries[Notification::kResolve] = EntryOf(&Resolve);
}

}  // namespace qnd
