// Where the console's settings pages save and delete block pages on the server. Both wait for
// the engine's word, so that the pages list only what the engine holds. Window thread.
#pragma once

#include <string_view>

namespace qnd {

class BlockPageStore {
  public:
    virtual ~BlockPageStore() = default;
    // True when the engine saved every unit of the text under the name.
    virtual bool SaveBlockPage(std::u16string_view name, std::u16string_view html) = 0;
    // True when the engine's page list no longer holds the name.
    virtual bool DeleteBlockPage(std::u16string_view name) = 0;
};

}  // namespace qnd
