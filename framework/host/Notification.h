// Forwarders of the host's "NotificationInterface": administrator notifications. Nothing happens
// while the interface is not bound.
#pragma once

#include <cstddef>

#include "framework/host/HostInterfaces.h"

namespace qnd::Notification {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t { kRaise = 1, kResolve = 5, kEntryCount = 6 };

void Raise(const char16_t* title, const char16_t* message, const char16_t* details);
void Resolve(const char16_t* title, const char16_t* resolution);

}  // namespace qnd::Notification
