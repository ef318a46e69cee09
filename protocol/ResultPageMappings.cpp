/*
 * Points mappings back to the default page when their name is unacceptable or their page is gone.
 */
#include "protocol/ResultPageMappings.h"

#include "platform/WideChar.h"
#include "protocol/BlockPageName.h"

namespace qnd {

void ResultPageMappings::ReplaceBadPageNames() {
    for (auto& [code, page] : Pages) {
        if (!IsBlockPageName(page)) {
            page = kDefaultBlockPage;
        }
    }
}

void ResultPageMappings::UnmapPage(std::u16string_view page) {
    for (auto& [code, mapped] : Pages) {
        if (EqualsNoCase(mapped, page)) {
            // The result code keeps its entry and only the name changes.
            mapped = kDefaultBlockPage;
        }
    }
}

}  // namespace qnd
