// Forwarders of the host's "NotificationInterface": administrator notifications. Nothing happens
// while the interface is not bound.
#pragma once

#include "framework/host/HostInterfaces.h"

namespace qnd::Notification {

void Raise(const char16_t* title, const char16_t* message, const char16_t* details);
void Resolve(const char16_t* title, const char16_t* resolution);

}  // namespace qnd::Notification
