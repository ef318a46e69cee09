// Binds the interfaces the host offers and answers the ready test.
#pragma once

namespace qnd {

// Hands an offered interface record to the binder its name selects and sets its ready flag;
// a record without a readable head or with an unknown name is ignored.
void BindOfferedInterface(const void* record);

// True once every required interface and at least one filter host group are bound.
bool IsPluginReady();

}  // namespace qnd
