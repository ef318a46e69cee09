// The binding of the engine library: one slot per engine export, each holding the export or an
// empty function that answers kExportNotImplemented. Load, Unload and CloseCalls run only at
// engine start and stop, never at the same time; the calls run on any thread, counted through a
// gate so that the table is emptied only once no thread is inside the library.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "interfaces/engine/EngineInterface.h"

namespace qnd {

class EngineLibrary {
  public:
    static constexpr size_t kSlotCount = 76;
    static constexpr std::u16string_view kFileName = u"qnde8.so";

    // Loads and binds the library from the folder (null: the executable's folder), or counts one
    // more user when it is loaded already. 1 on success, 0 on failure (errno tells why). An empty
    // or relative folder is refused.
    static uint32_t Load(const char16_t* folder);
    // The same with the folder in the ANSI code page.
    static uint32_t LoadA(const char* folder);
    // Drops one user; the last one closes the gate, then empties the slots and frees the library.
    // 0 when not loaded, or when a call is still inside (the library then stays loaded and bound
    // with the gate closed).
    static uint32_t Unload();

    // Lets no new call through the table: a call refused answers kExportNotImplemented, as an
    // empty slot does. Shutdown still passes.
    static void CloseCalls();
    // Waits up to the bound until no call is inside the library; true when none is.
    static bool WaitForCalls(std::chrono::milliseconds bound);
    static uint32_t CallsInFlight();

    // Binds every slot from the library; when any name is missing every slot is left empty.
    static bool BindExports(void* library);
    static void ResetSlots();

    static uint32_t LoadCount();
    static std::string_view SlotName(size_t slot);
    static bool IsSlotBound(size_t slot);

    // The exports the plug-in calls (see EngineInterface.h for the arguments); the arguments
    // whose values the interface fixes are supplied here.
    static ExportResult Initialize(const char16_t* databaseFolder, uint32_t flags,
                                   uint32_t engineCount, uint32_t threadCount,
                                   EngineEventCallback callback);
    static ExportResult Initialized();
    // The stopping thread's call: it passes a closed gate, so that the engine can end the calls
    // still inside.
    static ExportResult Shutdown();
    static ExportResult GetVersion(uint32_t* high, uint32_t* low);
    static ExportResult GetBasesInfo(EngineBasesInfo* info);
    static ExportResult ScanFile(const char16_t* path, uint32_t flags, void* context,
                                 uint32_t* scanId, int32_t* result);
    static ExportResult ScanMemory(const void* data, uint32_t size, uint32_t flags, void* context,
                                   uint32_t* scanId, int32_t* result);
    static ExportResult CancelScan(uint32_t scanId);
};

}  // namespace qnd
