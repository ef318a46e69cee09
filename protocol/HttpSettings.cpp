#include "protocol/HttpSettings.h"

#include "protocol/BlockPageName.h"

namespace qnd {

std::u16string HttpSettings::GetBlockPageForResult(int32_t resultCode) const {
    // A negative code becomes its unsigned key: -1 is looked up as 4294967295.
    const auto mapped = ResultPages.Pages.find(static_cast<uint32_t>(resultCode));
    return mapped != ResultPages.Pages.end() ? mapped->second : kDefaultBlockPage;
}

}  // namespace qnd
