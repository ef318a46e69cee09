// The host's data-list chooser, asked for the name of one list.
#pragma once

#include <string>

namespace qnd {

// The chosen list's name; empty when the choice was cancelled, the chooser is missing or it
// asked for a buffer of more than 64 Ki units.
std::u16string ChooseDataList();

}  // namespace qnd
