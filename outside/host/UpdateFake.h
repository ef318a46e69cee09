// The host's "Update Interface": keeps a copy of every component record registered with it.
#pragma once

#include <string>
#include <vector>

#include "framework/host/Update.h"
#include "outside/host/FakeInterface.h"

namespace qnd {

class UpdateFake : public FakeInterface {
  public:
    // A registered record's bytes and the texts it points to, copied during the call.
    struct Registration {
        std::vector<unsigned char> bytes;
        std::u16string productName;
        std::u16string description;
        std::u16string modulePath;
    };

    const char16_t* Name() const override { return u"Update Interface"; }
    size_t EntryCount() const override { return Update::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;

    static const std::vector<Registration>& Registrations();
};

}  // namespace qnd
