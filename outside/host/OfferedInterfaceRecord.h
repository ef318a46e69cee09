// An interface record as the host offers it: the head, then the entry points.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qnd {

class FakeInterface;

class OfferedInterfaceRecord {
  public:
    // The name may be given in any letter case; entries left 0 are missing.
    OfferedInterfaceRecord(const std::u16string& name, const std::vector<uintptr_t>& entries,
                           const std::u16string& provider = u"{Halvorn host}");
    // The fake's entries under its own name.
    static OfferedInterfaceRecord For(FakeInterface& fake);
    static OfferedInterfaceRecord For(FakeInterface& fake, const std::u16string& name);

    // The size the record claims for itself; by default its real size.
    void SetSizeField(uint32_t size);
    uint32_t SizeField() const;

    const void* Data() const { return bytes_.data(); }

  private:
    std::vector<unsigned char> bytes_;
};

}  // namespace qnd
