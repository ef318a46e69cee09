// The 32-bit-on-64-bit state of a Windows process. This system runs native code only: the
// process is never redirected and switching redirection always succeeds.
#pragma once

namespace qnd {

inline int LoadWow64Entries() {
    return 1;
}
inline int IsRunningUnderWow64() {
    return 0;
}
inline int DisableWow64Redirection(void** oldValue) {
    if (oldValue != nullptr) {
        *oldValue = nullptr;
    }
    return 1;
}
inline int RevertWow64Redirection(void* /*oldValue*/) {
    return 1;
}

}  // namespace qnd
