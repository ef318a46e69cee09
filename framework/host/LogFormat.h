// Log lines formatted with the printf rules of the string formatter and written to the host's
// log. A format the formatter refuses is written as it stands.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "framework/host/Logging.h"

namespace qnd {

// A line that belongs to a connection: its protocol, connection text and user name (three
// empty texts for lines of no connection).
void FormatLogContext(LogSourceHandle source, const char16_t* protocol, const char16_t* connection,
                      const char16_t* userName, uint32_t level, uint32_t flag,
                      const char16_t* format, va_list args);
void FormatLogContextA(LogSourceHandle source, const char* protocol, const char* connection,
                       const char* userName, uint32_t level, uint32_t flag, const char* format,
                       va_list args);
void LogContextMessage(LogSourceHandle source, const char16_t* protocol, const char16_t* connection,
                       const char16_t* userName, uint32_t level, uint32_t flag,
                       const char16_t* format, ...);
void LogContextMessageA(LogSourceHandle source, const char* protocol, const char* connection,
                        const char* userName, uint32_t level, uint32_t flag, const char* format,
                        ...);

// A line under a category.
void FormatLogMessage(LogSourceHandle source, const char16_t* category, uint32_t level,
                      uint32_t flag, const char16_t* format, va_list args);
void FormatLogMessageA(LogSourceHandle source, const char* category, uint32_t level, uint32_t flag,
                       const char* format, va_list args);
void LogMessage(LogSourceHandle source, const char16_t* category, uint32_t level, uint32_t flag,
                const char16_t* format, ...);
void LogMessageA(LogSourceHandle source, const char* category, uint32_t level, uint32_t flag,
                 const char* format, ...);

}  // namespace qnd
