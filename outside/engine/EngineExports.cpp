// The exported names of the stand-in engine: those the binding binds and the control exports.
#include <atomic>

#include "framework/util/NativePath.h"
#include "outside/common/RecordedText.h"
#include "outside/common/WholeFile.h"
#include "outside/engine/ScanEngine.h"

// extern "C" keeps the names unmangled for lookup by name; the visibility attribute exports them
// even in a build that hides symbols by default.
#define QND_EXPORT extern "C" __attribute__((visibility("default")))

namespace qnd {
namespace {

// The one engine behind all exports, constructed by the first call that needs it, which the
// language makes thread-safe. Its destructor at exit shuts down an engine still running.
ScanEngine& Engine() {
    static ScanEngine engine;
    return engine;
}

// Copied into each request when the scan call is made, so switching it does not change a scan
// already queued.
std::atomic<bool> cleanWithoutReading = false;

// Fills what file and memory scans have in common; the rest stays zero until the export adds path
// or data and StartScan sets Calls and Asynchronous.
StandInEngineScanCall ScanCall(uint32_t four, uint32_t flags, uint32_t one, int32_t minusOne,
                               void* context) {
    StandInEngineScanCall call{};
    call.Four = four;
    call.Flags = flags;
    call.One = one;
    call.MinusOne = minusOne;
    call.Context = context;
    return call;
}

}  // namespace
}  // namespace qnd

using namespace qnd;

QND_EXPORT ExportResult QND_HOSTCALL qndef52(uint32_t zero, const char16_t* databaseFolder,
                                             uint32_t flags, uint32_t engineCount,
                                             uint32_t threadCount, int32_t minusOne,
                                             EngineEventCallback callback,
                                             uintptr_t zeroAfterCallback, uint32_t one) {
    // Positional, so the order must follow the fields of StandInEngineInitCall. The first 0 is
    // Calls, which Initialize replaces, and the last is InitializedValue, which qndef38 supplies
    // later.
    StandInEngineInitCall call{
        0,   zero, {}, flags, engineCount, threadCount, minusOne, callback, zeroAfterCallback,
        one, 0};
    CopyRecordedText(databaseFolder, call.DatabaseFolder);
    // Returns before Initialize, so a call with a null folder leaves the recorded initialisation
    // and its count as they were.
    if (databaseFolder == nullptr) {
        return kExportInvalidArgument;
    }
    return Engine().Initialize(call, ToNativePath(databaseFolder));
}

// Only records its argument, and succeeds whether or not the engine is initialised. The next
// recorded initialisation sets the value back to 0.
QND_EXPORT ExportResult QND_HOSTCALL qndef38(uint32_t one) {
    Engine().RecordInitialized(one);
    return kExportSucceeded;
}

QND_EXPORT ExportResult QND_HOSTCALL qndef03() {
    return Engine().Shutdown();
}

QND_EXPORT ExportResult QND_HOSTCALL qndef11(uint32_t* high, uint32_t* low) {
    return Engine().GetVersion(high, low);
}

QND_EXPORT ExportResult QND_HOSTCALL qndef14(EngineBasesInfo* info) {
    return Engine().GetBasesInfo(info);
}

// Scans a file, synchronously when result is given and asynchronously when scanId is; StartScan
// refuses both or neither. The file is read here on the caller's thread, so a worker never opens
// it.
QND_EXPORT ExportResult QND_HOSTCALL qndef04(const char16_t* path, uint32_t four, uint32_t flags,
                                             uint32_t one, int32_t minusOne, void* context,
                                             uint32_t* scanId, int32_t* result) {
    ScanRequest request;
    request.Call = ScanCall(four, flags, one, minusOne, context);
    request.Call.IsFile = true;
    // The record holds at most 511 characters and the terminator, while ObjectName below keeps the
    // whole path for the threat events.
    CopyRecordedText(path, request.Call.Path);
    request.Context = context;
    request.CleanUnread = cleanWithoutReading;
    if (path == nullptr) {
        return kExportInvalidArgument;
    }
    request.ObjectName = path;
    // Has to come before the read: in this mode the file is not opened, so its absence goes
    // unnoticed.
    if (request.CleanUnread) {
        return Engine().StartScan(std::move(request), scanId, result);
    }
    std::optional<std::string> content = ReadWholeFile(ToNativePath(path));
    // An unreadable file ends the call before StartScan, so it is not recorded as the last scan.
    if (!content) {
        return kExportFileNotFound;
    }
    request.FileContent = std::move(*content);
    return Engine().StartScan(std::move(request), scanId, result);
}

// Scans memory through the caller's pointer without copying it. For an asynchronous scan the
// buffer must stay valid until the result event, because the worker reads it again. ObjectName
// stays empty, which makes the name parameter of threat events 0.
QND_EXPORT ExportResult QND_HOSTCALL qndef07(const void* data, uint32_t size, uint32_t four,
                                             uint32_t flags, uint32_t one, int32_t minusOne,
                                             void* context, uint32_t* scanId, int32_t* result) {
    // Null with size 0 is allowed and scans as empty content.
    if (data == nullptr && size != 0) {
        return kExportInvalidArgument;
    }
    ScanRequest request;
    request.Call = ScanCall(four, flags, one, minusOne, context);
    request.Call.Data = data;
    request.Call.Size = size;
    request.Context = context;
    request.CleanUnread = cleanWithoutReading;
    return Engine().StartScan(std::move(request), scanId, result);
}

// Takes the id an asynchronous scan call stored. Once the worker has taken the finished scan off
// the running list, the id is unknown and the answer is kExportInvalidArgument.
QND_EXPORT ExportResult QND_HOSTCALL qndef32(uint32_t scanId) {
    return Engine().CancelScan(scanId);
}

// The exports the plug-in binds but never calls.
#define QND_UNCALLED_EXPORT(name)                 \
    QND_EXPORT ExportResult QND_HOSTCALL name() { \
        return kExportNotImplemented;             \
    }
// These take no parameters, which is enough for lookup by name since C linkage does not encode
// them. Numbers implemented above, such as 03 and 52, must not be repeated here, or the function
// would be defined twice.
QND_UNCALLED_EXPORT(qndef01)
QND_UNCALLED_EXPORT(qndef02)
QND_UNCALLED_EXPORT(qndef05)
QND_UNCALLED_EXPORT(qndef06)
QND_UNCALLED_EXPORT(qndef08)
QND_UNCALLED_EXPORT(qndef12)
QND_UNCALLED_EXPORT(qndef13)
QND_UNCALLED_EXPORT(qndef15)
QND_UNCALLED_EXPORT(qndef16)
QND_UNCALLED_EXPORT(qndef17)
QND_UNCALLED_EXPORT(qndef18)
QND_UNCALLED_EXPORT(qndef19)
QND_UNCALLED_EXPORT(qndef20)
QND_UNCALLED_EXPORT(qndef21)
QND_UNCALLED_EXPORT(qndef22)
QND_UNCALLED_EXPORT(qndef23)
QND_UNCALLED_EXPORT(qndef24)
QND_UNCALLED_EXPORT(qndef25)
QND_UNCALLED_EXPORT(qndef26)
QND_UNCALLED_EXPORT(qndef27)
QND_UNCALLED_EXPORT(qndef28)
QND_UNCALLED_EXPORT(qndef29)
QND_UNCALLED_EXPORT(qndef30)
QND_UNCALLED_EXPORT(qndef31)
QND_UNCALLED_EXPORT(qndef33)
QND_UNCALLED_EXPORT(qndef34)
QND_UNCALLED_EXPORT(qndef35)
QND_UNCALLED_EXPORT(qndef36)
QND_UNCALLED_EXPORT(qndef37)
QND_UNCALLED_EXPORT(qndef39)
QND_UNCALLED_EXPORT(qndef40)
QND_UNCALLED_EXPORT(qndef41)
QND_UNCALLED_EXPORT(qndef42)
QND_UNCALLED_EXPORT(qndef43)
QND_UNCALLED_EXPORT(qndef44)
QND_UNCALLED_EXPORT(qndef45)
QND_UNCALLED_EXPORT(qndef46)
QND_UNCALLED_EXPORT(qndef47)
QND_UNCALLED_EXPORT(qndef48)
QND_UNCALLED_EXPORT(qndef49)
QND_UNCALLED_EXPORT(qndef50)
QND_UNCALLED_EXPORT(qndef51)
QND_UNCALLED_EXPORT(qndef53)
QND_UNCALLED_EXPORT(qndef54)
QND_UNCALLED_EXPORT(qndef55)
QND_UNCALLED_EXPORT(qndef56)
QND_UNCALLED_EXPORT(qndef57)
QND_UNCALLED_EXPORT(qndef58)
QND_UNCALLED_EXPORT(qndef59)
QND_UNCALLED_EXPORT(qndef60)
QND_UNCALLED_EXPORT(qndef61)
QND_UNCALLED_EXPORT(qndef62)
QND_UNCALLED_EXPORT(qndef63)
QND_UNCALLED_EXPORT(qndef64)
QND_UNCALLED_EXPORT(qndef65)
QND_UNCALLED_EXPORT(qndef66)
QND_UNCALLED_EXPORT(qndef68)
QND_UNCALLED_EXPORT(qndef69)
QND_UNCALLED_EXPORT(qndef70)
QND_UNCALLED_EXPORT(qndef71)
QND_UNCALLED_EXPORT(qndef200)
QND_UNCALLED_EXPORT(qndef201)
QND_UNCALLED_EXPORT(qndef202)
QND_UNCALLED_EXPORT(qndef203)
QND_UNCALLED_EXPORT(qndef204)
QND_UNCALLED_EXPORT(qndef205)
QND_UNCALLED_EXPORT(qndef206)
// A test build leaves this one out to show that an incomplete engine is never bound.
#ifndef QND_STANDIN_ENGINE_INCOMPLETE
QND_UNCALLED_EXPORT(qndef207)
#endif

QND_EXPORT void StandInEngine_ForceInitResult(ExportResult result) {
    // Forcing kExportSucceeded does not make the engine ready: Initialize returns before it starts
    // workers, so later scans answer kExportUnexpected.
    Engine().ForceInitResult(result);
}

QND_EXPORT void StandInEngine_SetCleanWithoutReading(bool on) {
    cleanWithoutReading = on;
}

QND_EXPORT void StandInEngine_LimitDelays(uint32_t milliseconds) {
    Engine().LimitDelays(std::chrono::milliseconds(milliseconds));
}

QND_EXPORT void StandInEngine_ClearInitResult() {
    Engine().ForceInitResult(std::nullopt);
}

// With a result other than kExportSucceeded, qndef11 returns that code and leaves the caller's two
// numbers unwritten.
QND_EXPORT void StandInEngine_SetVersion(ExportResult result, uint32_t high, uint32_t low) {
    Engine().SetVersion(result, high, low);
}

QND_EXPORT uint32_t StandInEngine_EmitEvent(uint32_t code, uintptr_t parameter1,
                                            uintptr_t parameter2, uintptr_t parameter3,
                                            uintptr_t parameter4, void* context) {
    // The engine passes six parameters to the callback; the two not given here become 0. The
    // return value is the callback's own answer, or kExportUnexpected when the engine is not
    // running.
    return Engine().Emit(code, {parameter1, parameter2, parameter3, parameter4}, context);
}

QND_EXPORT void StandInEngine_ReleaseLateEvents() {
    Engine().ReleaseLateEvents();
}

QND_EXPORT ExportResult StandInEngine_ReloadBases() {
    return Engine().ReloadBases();
}

// Copies the record out under the engine's lock, so it is consistent even while other threads call
// in. The pointer must not be null.
QND_EXPORT void StandInEngine_GetLastInit(StandInEngineInitCall* call) {
    *call = Engine().LastInit();
}

QND_EXPORT void StandInEngine_GetLastScan(StandInEngineScanCall* call) {
    *call = Engine().LastScan();
}

QND_EXPORT uint32_t StandInEngine_ScansInFlight() {
    return Engine().ScansInFlight();
}

// The peak is never lowered, not even by a shutdown and a new initialisation, so a test has to
// compare it with that in mind.
QND_EXPORT uint32_t StandInEngine_PeakScansInFlight() {
    return Engine().PeakScansInFlight();
}
