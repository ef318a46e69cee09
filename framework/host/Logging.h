// Forwarders of the host's "Logging Interface". Every one returns 0 (nothing) when its entry is
// missing; writes then go nowhere.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/HostInterfaces.h"
#include "framework/host/LogSourceRecord.h"

namespace qnd {

using LogSourceHandle = uintptr_t;

// Levels as the components write them.
enum LogLevel : uint32_t { kLogError = 0, kLogWarning = 1, kLogNotable = 2, kLogTrace = 3 };

namespace Logging {

// The interface's entries by number, as the host's table holds them.
enum Entry : size_t {
    kRegisterSourceA = 0,
    kRegisterSource = 1,
    kWriteA = 13,
    kWrite = 14,
    kWriteContextA = 15,
    kWriteContext = 16,
    kEntryCount = 53
};

LogSourceHandle RegisterSourceA(const LogSourceRecordA* record, uint32_t reserved);
LogSourceHandle RegisterSource(const LogSourceRecordW* record, uint32_t reserved);
void WriteA(LogSourceHandle source, const char* category, uint32_t level, uint32_t flag,
            const char* message);
void Write(LogSourceHandle source, const char16_t* category, uint32_t level, uint32_t flag,
           const char16_t* message);
void WriteContextA(LogSourceHandle source, const char* protocol, const char* connection,
                   const char* userName, uint32_t level, uint32_t flag, const char* message);
void WriteContext(LogSourceHandle source, const char16_t* protocol, const char16_t* connection,
                  const char16_t* userName, uint32_t level, uint32_t flag, const char16_t* message);

}  // namespace Logging
}  // namespace qnd
