// Forwarders of the console's "RemoteFileInterface": files on the server the console manages.
// The two error values of every entry receive the host's error information; callers do not
// look at them.
#pragma once

#include <cstdint>

#include "framework/host/HostInterfaces.h"

namespace qnd {

using RemoteFileHandle = uintptr_t;

namespace RemoteFile {

// What GetSize gives while the interface is not bound: -1 as an unsigned size.
inline constexpr uint32_t kSizeUnknown = 0xFFFFFFFF;

// 0 while unbound.
RemoteFileHandle Open(const char16_t* path, uint32_t access, uint32_t shareMode,
                      uint32_t creationDisposition, uint32_t flagsAndAttributes, uint32_t* error1,
                      uint32_t* error2);
// 0 while unbound.
uint32_t Close(RemoteFileHandle file, uint32_t* error1, uint32_t* error2);
uint32_t GetSize(RemoteFileHandle file, uint32_t* error1, uint32_t* error2);
// Non-zero on success; 0 while unbound.
uint32_t Read(RemoteFileHandle file, void* buffer, uint32_t count, uint32_t* bytesRead,
              uint32_t* error1, uint32_t* error2);

}  // namespace RemoteFile
}  // namespace qnd
