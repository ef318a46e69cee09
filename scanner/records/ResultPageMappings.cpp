/*
 * Swaps every mapped name that fails IsBlockPageName for the default page, keeping its result
 * code.
 */
#include "scanner/records/ResultPageMappings.h"

#include "scanner/records/BlockPageName.h"

namespace qnd {

void ResultPageMappings::ReplaceBadPageNames() {
    for (auto& [code, page] : Pages) {
        if (!IsBlockPageName(page)) {
            page = kDefaultBlockPage;
        }
    }
}

}  // namespace qnd
