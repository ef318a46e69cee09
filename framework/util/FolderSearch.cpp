#include "framework/util/FolderSearch.h"

#include "framework/util/NativePath.h"
#include "framework/util/TextMatch.h"
#include "platform/FolderListing.h"
#include "platform/TextConversion.h"

namespace qnd {

std::optional<std::vector<FolderMatch>> SearchFolder(std::u16string_view folder,
                                                     std::u16string_view pattern) {
    std::vector<FolderEntry> entries;
    if (!ListFolder(ToNativePath(folder), entries)) {
        // An unreadable folder gives no value, whereas a readable one without matches gives an
        // empty list.
        return std::nullopt;
    }
    std::vector<FolderMatch> matches;
    for (const FolderEntry& entry : entries) {
        std::u16string name = Utf8ToWide(entry.name);
        // Tested before the name is moved into the result, which leaves it unusable.
        if (FileNameMatches(name, pattern)) {
            matches.push_back({std::move(name), entry.isFolder, entry.size});
        }
    }
    return matches;
}

}  // namespace qnd
