/*
 * Passes file operations on to the host's function table. Each forwarder names a slot, the
 * signature of the function in that slot, and the value its caller gets while the interface is
 * unbound. Slot number, signature and argument order belong together: changing one alone would
 * call a host function with the wrong arguments.
 */
#include "console/RemoteFile.h"

#include "framework/host/CallingConvention.h"

namespace qnd::RemoteFile {
namespace {

using OpenEntry = RemoteFileHandle(QND_HOSTCALL*)(const char16_t*, uint32_t, uint32_t, uint32_t,
                                                  uint32_t, uintptr_t, uint32_t*, uint32_t*);
using CloseEntry = uint32_t(QND_HOSTCALL*)(RemoteFileHandle, uint32_t*, uint32_t*);
using GetSizeEntry = uint32_t(QND_HOSTCALL*)(RemoteFileHandle, uint32_t*, uint32_t*, uint32_t*);
using ReadEntry = uint32_t(QND_HOSTCALL*)(RemoteFileHandle, void*, uint32_t, uint32_t*, uint32_t*,
                                          uint32_t*);

}  // namespace

RemoteFileHandle Open(const char16_t* path, uint32_t access, uint32_t shareMode,
                      uint32_t creationDisposition, uint32_t flagsAndAttributes, uint32_t* error1,
                      uint32_t* error2) {
    // The zero before the two error pointers fills a parameter of the host's entry that callers of
    // this function cannot set.
    return Table().Forward<OpenEntry>(13, RemoteFileHandle{0}, path, access, shareMode,
                                      creationDisposition, flagsAndAttributes, uintptr_t{0}, error1,
                                      error2);
}

uint32_t Close(RemoteFileHandle file, uint32_t* error1, uint32_t* error2) {
    return Table().Forward<CloseEntry>(14, uint32_t{0}, file, error1, error2);
}

uint32_t GetSize(RemoteFileHandle file, uint32_t* error1, uint32_t* error2) {
    // The high half of the size is not asked for.
    return Table().Forward<GetSizeEntry>(15, kSizeUnknown, file, static_cast<uint32_t*>(nullptr),
                                         error1, error2);
}

uint32_t Read(RemoteFileHandle file, void* buffer, uint32_t count, uint32_t* bytesRead,
              uint32_t* error1, uint32_t* error2) {
    // The slots are not consecutive: GetSize uses 15 and this uses 17.
    return Table().Forward<ReadEntry>(17, uint32_t{0}, file, buffer, count, bytesRead, error1,
                                      error2);
}

}  // namespace qnd::RemoteFile
