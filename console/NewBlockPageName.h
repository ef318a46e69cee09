// The one check a new block page's name passes before it is saved.
#pragma once

#include <string>

namespace qnd {

// True when the name is a block-page name; otherwise the user is told why it was refused and
// the result is false. The engine refuses any other name, so saving it would lose the page.
bool AcceptNewBlockPageName(const std::u16string& name);

}  // namespace qnd
