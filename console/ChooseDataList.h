// The host's data-list chooser, asked for the name of one list.
#pragma once

#include <string>

namespace qnd {

// The chosen list's name; empty when the choice was cancelled or the chooser is missing.
std::u16string ChooseDataList();

}  // namespace qnd
