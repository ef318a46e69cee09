#include "framework/host/Update.h"

#include "framework/host/CallingConvention.h"

namespace qnd::Update {
namespace {

using RegisterComponentEntry = void(QND_HOSTCALL*)(const UpdatableComponentRecord*);
using TwoValueEntry = void(QND_HOSTCALL*)(uintptr_t, uintptr_t);
using FourValueEntry = void(QND_HOSTCALL*)(uintptr_t, uintptr_t, uintptr_t, uintptr_t);

}  // namespace

void RegisterComponent(const UpdatableComponentRecord* record) {
    Table().ForwardVoid<RegisterComponentEntry>(kRegisterComponent, record);
}

void Entry3(uintptr_t first, uintptr_t second) {
    Table().ForwardVoid<TwoValueEntry>(kEntry3, first, second);
}

void Entry4(uintptr_t first, uintptr_t second, uintptr_t third, uintptr_t fourth) {
    Table().ForwardVoid<FourValueEntry>(kEntry4, first, second, third, fourth);
}

}  // namespace qnd::Update
