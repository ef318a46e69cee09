// The stand-in scanning engine "qnde8.so": what tests and the demo need to know about it.
//
// Signature file: "StandInBases.txt" in the database folder given to the initialisation, three
// lines of ASCII text (line ends "\n" or "\r\n"):
//     QND-STANDIN-BASES
//     count 1234
//     date 2024-05-06 07:08:09
// A missing file, another first line, a missing or extra line or an impossible date means the
// bases are not valid: the initialisation answers kEngineInvalidBases.
//
// Markers in scanned content (file or memory), anywhere in the bytes:
//     the EICAR test string          a threat (type 1, level 1, "EICAR-Test-File"); Infected
//     QND-STANDIN-THREAT:<t>:<l>;    a threat of type t and level l ("StandIn-Threat"); Infected
//     QND-STANDIN-RESULT:<code>;     the scan's result code (decimal, may be negative)
//     QND-STANDIN-DELAY:<ms>;        the scan takes this long (a cancel ends the wait), at most
//                                    what StandInEngine_LimitDelays allows
//     QND-STANDIN-FAILSTART;         the scan call answers kExportFailed and nothing runs
//     QND-STANDIN-LATEEVENTS;        a synchronous file scan sends its events again after its
//                                    call returned, from an engine thread and ending with a
//                                    scan result event, to the same context, once the test
//                                    calls StandInEngine_ReleaseLateEvents (or at shutdown)
// Without markers a scan is Clean. A cancelled scan reports no threats and ends Canceled.
// StandInEngine_SetCleanWithoutReading makes every scan started after it Clean without reading
// the file or memory, so that what the caller itself costs can be measured apart.
//
// Beside the engine exports the library has control exports, StandInEngine_..., for tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "interfaces/engine/EngineInterface.h"

namespace qnd {

inline constexpr std::string_view kStandInSignatureFileName = "StandInBases.txt";
inline constexpr std::string_view kStandInBasesHeading = "QND-STANDIN-BASES";

// A valid signature file's text.
inline std::string StandInBasesText(uint32_t signatureCount,
                                    std::string_view date = "2024-05-06 07:08:09") {
    return std::string(kStandInBasesHeading) + "\ncount " + std::to_string(signatureCount) +
           "\ndate " + std::string(date) + "\n";
}

// The result codes the stand-in reports by itself.
inline constexpr int32_t kStandInResultClean = 0;
inline constexpr int32_t kStandInResultInfected = 1;
inline constexpr int32_t kStandInResultCanceled = 7;
inline constexpr int32_t kStandInResultFailure = 8;

// Built from two halves so that no file of ours holds the whole string.
inline std::string EicarTestString() {
    return std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$EICAR-STANDARD-") +
           "ANTIVIRUS-TEST-FILE!$H+H*";
}

inline constexpr size_t kStandInRecordedTextChars = 512;

// The arguments of the last initialisation and what came after it.
struct StandInEngineInitCall {
    uint32_t Calls;
    uint32_t Zero;
    char16_t DatabaseFolder[kStandInRecordedTextChars];  // cut to fit, always terminated
    uint32_t Flags;
    uint32_t EngineCount;
    uint32_t ThreadCount;
    int32_t MinusOne;
    EngineEventCallback Callback;
    uintptr_t ZeroAfterCallback;
    uint32_t One;
    uint32_t InitializedValue;  // the argument of the call after initialisation; 0 when none
};

// The arguments of the last scan call, file or memory.
struct StandInEngineScanCall {
    uint32_t Calls;
    bool IsFile;
    char16_t Path[kStandInRecordedTextChars];  // file scans; cut to fit, always terminated
    const void* Data;                          // memory scans
    uint32_t Size;
    uint32_t Four;
    uint32_t Flags;
    uint32_t One;
    int32_t MinusOne;
    void* Context;
    bool Asynchronous;
};

}  // namespace qnd

extern "C" {
// Makes every initialisation answer this code without doing anything; Clear ends that.
void StandInEngine_ForceInitResult(qnd::ExportResult result);
void StandInEngine_ClearInitResult();
// Scans started while on answer Clean without reading the content (a missing file too).
void StandInEngine_SetCleanWithoutReading(bool on);
// No delay marker makes a scan take longer than this, so that outside content cannot hold a
// scan for days.
void StandInEngine_LimitDelays(uint32_t milliseconds);
// What the version export answers and reports (default 0, 8.1 and 2.3).
void StandInEngine_SetVersion(qnd::ExportResult result, uint32_t high, uint32_t low);
// Calls the event callback of the initialised engine on this thread; kExportUnexpected when none.
uint32_t StandInEngine_EmitEvent(uint32_t code, uintptr_t parameter1, uintptr_t parameter2,
                                 uintptr_t parameter3, uintptr_t parameter4, void* context);
// Lets the events held back after synchronous scans go (marker QND-STANDIN-LATEEVENTS).
void StandInEngine_ReleaseLateEvents();
// Reads the signature file again; when it is valid, reports kEngineEventBasesChanged.
qnd::ExportResult StandInEngine_ReloadBases();
void StandInEngine_GetLastInit(qnd::StandInEngineInitCall* call);
void StandInEngine_GetLastScan(qnd::StandInEngineScanCall* call);
// Scans started (asynchronous ones until their result event has returned) and the peak of that.
uint32_t StandInEngine_ScansInFlight();
uint32_t StandInEngine_PeakScansInFlight();
}
