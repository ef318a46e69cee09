// The host's "NotificationInterface": records every notification raised or resolved.
#pragma once

#include "framework/host/Notification.h"
#include "outside/host/FakeInterface.h"

namespace qnd {

class NotificationFake : public FakeInterface {
  public:
    const char16_t* Name() const override { return u"NotificationInterface"; }
    size_t EntryCount() const override { return Notification::kEntryCount; }
    void FillEntries(std::vector<uintptr_t>& entries) override;
};

}  // namespace qnd
