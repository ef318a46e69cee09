// One host interface played by the stand-in: it fills the entry table the host offers under its
// name. Each interface's fake lives in a file of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qnd {

class FakeInterface {
  public:
    virtual ~FakeInterface() = default;
    virtual const char16_t* Name() const = 0;
    virtual size_t EntryCount() const = 0;
    // Writes the entries it plays; those left 0 are offered as missing.
    virtual void FillEntries(std::vector<uintptr_t>& entries) = 0;

    template <class Function>
    static uintptr_t EntryOf(Function function) {
        return reinterpret_cast<uintptr_t>(function);
    }
};

}  // namespace qnd
