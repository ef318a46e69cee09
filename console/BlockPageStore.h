// Where the console's settings pages save and delete block pages on the server.
#pragma once

namespace qnd {

class BlockPageStore {
  public:
    virtual ~BlockPageStore() = default;
    virtual void SaveBlockPage(const char16_t* name, const char16_t* html) = 0;
    virtual void DeleteBlockPage(const char16_t* name) = 0;
};

}  // namespace qnd
