// Result codes of the engine's and the updater's exports.
#pragma once

#include <cstdint>

namespace qnd {

// HRESULT-style: 0 is success, the high bit marks a failure.
using ExportResult = uint32_t;

inline constexpr ExportResult kExportSucceeded = 0;
inline constexpr ExportResult kExportNotImplemented = 0x80004001;  // also every unbound slot
inline constexpr ExportResult kExportAborted = 0x80004004;
inline constexpr ExportResult kExportFailed = 0x80004005;
inline constexpr ExportResult kExportUnexpected = 0x8000FFFF;
inline constexpr ExportResult kExportInvalidArgument = 0x80070057;
inline constexpr ExportResult kExportFileNotFound = 0x80070002;

}  // namespace qnd
