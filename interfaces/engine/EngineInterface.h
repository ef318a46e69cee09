// What crosses between the scanning plug-in and the engine library: the exports the plug-in
// calls, the event callback and the records they pass. The engine library is our stand-in or
// the real one; both see exactly these declarations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "interfaces/engine/ExportResult.h"

namespace qnd {

// The engine's answer to an initialisation when the database folder holds no valid bases.
inline constexpr ExportResult kEngineInvalidBases = 0x8004025B;

// Initialisation flags: the base mode, the 64-bit mode and heuristic scanning.
inline constexpr uint32_t kEngineInitialize32Bit = 5;
inline constexpr uint32_t kEngineInitialize64Bit = 6;
inline constexpr uint32_t kEngineInitializeHeuristic = 0x20;

// Scan events. Codes below kEngineScanEventLimit belong to the scan that passed the context.
inline constexpr uint32_t kEngineEventThreatFound = 4;
inline constexpr uint32_t kEngineEventThreatDetected = 8;  // handled exactly as ThreatFound
inline constexpr uint32_t kEngineEventDisinfected = 10;
inline constexpr uint32_t kEngineEventScanResult = 32;  // the last event of an asynchronous scan
inline constexpr uint32_t kEngineScanEventLimit = 512;
inline constexpr uint32_t kEngineEventBasesChanged = 1024;  // no context

// Event parameters are pointer-wide because the threat events carry texts in them:
// parameter 1 the threat type, 2 the threat level, 3 the object name (const char16_t*, may be
// null), 4 the threat name (const char16_t*). The scan result event carries the result code in
// parameter 1. The texts are valid only during the call.
using EngineEventParameter = uintptr_t;
using EngineEventCallback = uint32_t(QND_HOSTCALL*)(uint32_t code, EngineEventParameter parameter1,
                                                    EngineEventParameter parameter2,
                                                    EngineEventParameter parameter3,
                                                    EngineEventParameter parameter4,
                                                    EngineEventParameter parameter5,
                                                    EngineEventParameter parameter6, void* context);

#pragma pack(push, 1)
// Filled by the bases information export. Only the low 16 bits of the date values count.
struct EngineBasesInfo {
    uint32_t SignatureCount;
    uint32_t Year;
    uint32_t Month;
    uint32_t Day;
    uint32_t Hour;
    uint32_t Minute;
    uint32_t Second;
};
#pragma pack(pop)
static_assert(sizeof(EngineBasesInfo) == 28);
static_assert(offsetof(EngineBasesInfo, Second) == 24);

// The exports the plug-in calls. The constant arguments (shown as the plug-in passes them) mean
// something to the engine only.

// Initialise: 0, the database folder, the flags, engine count, thread count, -1, the event
// callback, 0, 1.
using EngineInitializeFunction = ExportResult(QND_HOSTCALL*)(
    uint32_t zero, const char16_t* databaseFolder, uint32_t flags, uint32_t engineCount,
    uint32_t threadCount, int32_t minusOne, EngineEventCallback callback,
    uintptr_t zeroAfterCallback, uint32_t one);
// Called with 1 right after a successful initialisation.
using EngineInitializedFunction = ExportResult(QND_HOSTCALL*)(uint32_t one);
using EngineShutdownFunction = ExportResult(QND_HOSTCALL*)();
// The version as two values, each a high and a low 16-bit half.
using EngineVersionFunction = ExportResult(QND_HOSTCALL*)(uint32_t* high, uint32_t* low);
using EngineBasesInfoFunction = ExportResult(QND_HOSTCALL*)(EngineBasesInfo* info);

// File scan: path, 4, flags, 1, -1, context, then either the scan id out (asynchronous: the
// outcome arrives as events ending with the scan result event) and null, or null and the result
// out (synchronous: threat events arrive during the call, the result code is written).
using EngineScanFileFunction = ExportResult(QND_HOSTCALL*)(const char16_t* path, uint32_t four,
                                                           uint32_t flags, uint32_t one,
                                                           int32_t minusOne, void* context,
                                                           uint32_t* scanId, int32_t* result);
// Memory scan: the block, its size, then as the file scan. The block must stay valid until the
// scan's result event.
using EngineScanMemoryFunction = ExportResult(QND_HOSTCALL*)(const void* data, uint32_t size,
                                                             uint32_t four, uint32_t flags,
                                                             uint32_t one, int32_t minusOne,
                                                             void* context, uint32_t* scanId,
                                                             int32_t* result);
// Cancels a running asynchronous scan; its result event still follows.
using EngineCancelScanFunction = ExportResult(QND_HOSTCALL*)(uint32_t scanId);

}  // namespace qnd
