// Binds the interfaces the console host offers and answers the console's ready test.
#pragma once

namespace qnd {

// Hands an offered interface record to the binder its name selects; a record without a
// readable head or with an unknown name is ignored.
void BindOfferedConsoleInterface(const void* record);

// True once host communications, the schema and the console tree are bound.
bool IsConsoleReady();

}  // namespace qnd
