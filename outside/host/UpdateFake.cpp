/*
 * Fills the host's update table with a function that copies each registered record into one list
 * for the process, which Registrations exposes.
 */
#include "outside/host/UpdateFake.h"

#include <algorithm>

#include "framework/host/CallingConvention.h"
#include "framework/host/UpdatableComponentRecord.h"
#include "outside/host/FakeHost.h"

namespace qnd {
namespace {

// Being static, the list is shared by all instances and outlives them; nothing here empties it
// between runs.
std::vector<UpdateFake::Registration>& AllRegistrations() {
    static std::vector<UpdateFake::Registration> registrations;
    return registrations;
}

// A null text is kept as an empty string.
std::u16string TextOf(const char16_t* text) {
    return text == nullptr ? u"" : text;
}

void QND_HOSTCALL RegisterComponent(const UpdatableComponentRecord* record) {
    FakeHost::Active()->Log().Record("Update::RegisterComponent");
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    const UpdatableComponentRecord copy = *record;
    // Keeps at most the known structure's size, even if the record states a larger one.
    AllRegistrations().push_back({{bytes, bytes + std::min<size_t>(copy.size, sizeof copy)},
                                  TextOf(copy.productName),
                                  TextOf(copy.description),
                                  TextOf(copy.modulePath)});
}

}  // namespace

void UpdateFake::FillEntries(std::vector<uintptr_t>& entries) {
    entries[Update::kRegisterComponent] = EntryOf(&RegisterComponent);
}

const std::vector<UpdateFake::Registration>& UpdateFake::Registrations() {
    return AllRegistrations();
}

}  // namespace qnd
