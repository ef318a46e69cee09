#include "framework/host/Notification.h"

#include "framework/host/CallingConvention.h"

namespace qnd::Notification {
namespace {

using RaiseEntry = void(QND_HOSTCALL*)(const char16_t*, const char16_t*, const char16_t*);
using ResolveEntry = void(QND_HOSTCALL*)(const char16_t*, const char16_t*);

}  // namespace

void Raise(const char16_t* title, const char16_t* message, const char16_t* details) {
    Table().ForwardVoid<RaiseEntry>(kRaise, title, message, details);
}

void Resolve(const char16_t* title, const char16_t* resolution) {
    Table().ForwardVoid<ResolveEntry>(kResolve, title, resolution);
}

}  // namespace qnd::Notification
