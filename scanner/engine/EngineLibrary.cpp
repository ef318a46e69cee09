/*
 * Binds the numbered exports of a shared library into a table of function slots and forwards typed
 * calls through it. Load finds and opens the file, fills the table by generated names and opens
 * the call gate last. The wrappers enter the gate, cast their slot back to its own type and call
 * it; Shutdown goes past the gate. Stopping runs the other way: close the gate, let Shutdown end
 * the running calls, wait for them, then empty the table and free the library. The table, handle,
 * load count and gate are module-wide state shared by the static methods.
 */
#include "scanner/engine/EngineLibrary.h"

#include <array>
#include <cerrno>
#include <optional>
#include <string>

#include "platform/TextConversion.h"
#include "scanner/engine/EngineCallGate.h"
#include "scanner/engine/LibraryFile.h"

namespace qnd {
namespace {

// The arguments whose values the interface fixes, by the names it gives them.
struct InitializeFixedArguments {
    uint32_t zero = 0;
    int32_t minusOne = -1;
    uintptr_t zeroAfterCallback = 0;
    uint32_t one = 1;
};
constexpr InitializeFixedArguments kInitializeFixed;
constexpr uint32_t kInitializedFixedOne = 1;
// The same for both scans.
struct ScanFixedArguments {
    uint32_t four = 4;
    uint32_t one = 1;
    int32_t minusOne = -1;
};
constexpr ScanFixedArguments kScanFixed;

// The export numbers in slot order; 9, 10 and 67 have no slot.
constexpr std::array<uint32_t, EngineLibrary::kSlotCount> kExportNumbers = [] {
    std::array<uint32_t, EngineLibrary::kSlotCount> numbers{};
    size_t slot = 0;
    for (auto [first, last] : {std::pair{1u, 8u}, {11u, 66u}, {68u, 71u}, {200u, 207u}}) {
        for (uint32_t number = first; number <= last; ++number) {
            numbers[slot++] = number;
        }
    }
    return numbers;
}();

// Five letters, up to three digits and the terminator: 9 characters.
constexpr size_t kNameCapacity = sizeof "qndef000";
using ExportName = std::array<char, kNameCapacity>;

// Writes at least two digits and a third from 100 on: 3 gives qndef03, 52 gives qndef52 and 207
// gives qndef207. The number must stay below 1000. The characters not written are zero and end the
// string.
constexpr ExportName NameOf(uint32_t number) {
    ExportName name{'q', 'n', 'd', 'e', 'f'};
    size_t length = 5;
    if (number >= 100) {
        name[length++] = static_cast<char>('0' + number / 100);
    }
    name[length++] = static_cast<char>('0' + number / 10 % 10);
    name[length++] = static_cast<char>('0' + number % 10);
    return name;
}

constexpr std::array<ExportName, EngineLibrary::kSlotCount> kExportNames = [] {
    std::array<ExportName, EngineLibrary::kSlotCount> names{};
    for (size_t slot = 0; slot < names.size(); ++slot) {
        names[slot] = NameOf(kExportNumbers[slot]);
    }
    return names;
}();

constexpr size_t SlotOf(uint32_t number) {
    for (size_t slot = 0; slot < kExportNumbers.size(); ++slot) {
        if (kExportNumbers[slot] == number) {
            return slot;
        }
    }
    // Reaching a throw during constant evaluation is a compile error, so a CalledExport with a
    // number outside the table does not build.
    throw "not an engine export";
}

// The slots the plug-in calls, each with the type of its export.
template <uint32_t Number, typename Function>
struct CalledExport {
    static constexpr size_t kSlot = SlotOf(Number);
    using Type = Function;
};
using ShutdownExport = CalledExport<3, EngineShutdownFunction>;
using ScanFileExport = CalledExport<4, EngineScanFileFunction>;
using ScanMemoryExport = CalledExport<7, EngineScanMemoryFunction>;
using VersionExport = CalledExport<11, EngineVersionFunction>;
using BasesInfoExport = CalledExport<14, EngineBasesInfoFunction>;
using CancelScanExport = CalledExport<32, EngineCancelScanFunction>;
using InitializedExport = CalledExport<38, EngineInitializedFunction>;
using InitializeExport = CalledExport<52, EngineInitializeFunction>;
// Pins the mapping across the gap at 9 and 10: export 7 is slot 6, but export 32 is slot 8 + (32 -
// 11) = 29.
static_assert(ShutdownExport::kSlot == 2 && ScanMemoryExport::kSlot == 6 &&
              CancelScanExport::kSlot == 29 && InitializeExport::kSlot == 49);

// Every slot holds some function; the called ones are cast back to their own type.
using AnySlotFunction = void (*)();

// Takes the argument list from the export's function type, so that an empty slot is called through
// exactly the type it was defined with. Calling a function through a different type is undefined
// behaviour.
template <typename Function>
struct EmptyExport;
template <typename... Arguments>
struct EmptyExport<ExportResult(QND_HOSTCALL*)(Arguments...)> {
    static ExportResult QND_HOSTCALL Call(Arguments...) { return kExportNotImplemented; }
};

// Stands in for the exports the plug-in binds but never calls.
ExportResult QND_HOSTCALL EmptyUncalledExport() {
    return kExportNotImplemented;
}

template <typename Export>
void PutEmpty(std::array<AnySlotFunction, EngineLibrary::kSlotCount>& slots) {
    slots[Export::kSlot] =
        reinterpret_cast<AnySlotFunction>(&EmptyExport<typename Export::Type>::Call);
}

std::array<AnySlotFunction, EngineLibrary::kSlotCount> EmptySlots() {
    std::array<AnySlotFunction, EngineLibrary::kSlotCount> slots;
    // The general filler goes in first; the typed ones then replace it in the slots the wrappers
    // call. Filling afterwards would wipe them out.
    slots.fill(reinterpret_cast<AnySlotFunction>(&EmptyUncalledExport));
    PutEmpty<ShutdownExport>(slots);
    PutEmpty<ScanFileExport>(slots);
    PutEmpty<ScanMemoryExport>(slots);
    PutEmpty<VersionExport>(slots);
    PutEmpty<BasesInfoExport>(slots);
    PutEmpty<CancelScanExport>(slots);
    PutEmpty<InitializedExport>(slots);
    PutEmpty<InitializeExport>(slots);
    return slots;
}

// Must stay above slotTable, which copies it during start-up: initialisation within a source file
// follows the order of definition.
const std::array<AnySlotFunction, EngineLibrary::kSlotCount> kEmptySlots = EmptySlots();
std::array<AnySlotFunction, EngineLibrary::kSlotCount> slotTable = kEmptySlots;
void* libraryHandle = nullptr;
uint32_t loadCount = 0;
EngineCallGate callGate;

template <typename Export, typename... Arguments>
ExportResult CallSlotUngated(Arguments... arguments) {
    return reinterpret_cast<typename Export::Type>(slotTable[Export::kSlot])(arguments...);
}

template <typename Export, typename... Arguments>
ExportResult CallSlot(Arguments... arguments) {
    // The pass lives until the call below has returned, so the gate counts the thread for the
    // whole time it spends in the library.
    const EngineCallPass pass(callGate);
    if (!pass.Entered()) {
        return kExportNotImplemented;
    }
    return CallSlotUngated<Export>(arguments...);
}

}  // namespace

uint32_t EngineLibrary::Load(const char16_t* folder) {
    // When the library is loaded already, the folder is not looked at. The gate is opened again
    // because CloseCalls, or an Unload that found a call inside, may have closed it.
    if (loadCount != 0) {
        ++loadCount;
        callGate.Open();
        return 1;
    }
    std::optional<std::u16string> libraryPath;
    if (folder != nullptr) {
        libraryPath = LibraryPathInFolder(folder, kFileName);
    } else if (std::optional<std::u16string> executableFolder = ExecutableFolder()) {
        libraryPath = LibraryPathInFolder(*executableFolder, kFileName);
    } else {
        errno = ENOENT;
    }
    if (!libraryPath) {
        return 0;
    }
    void* library = OpenLibraryAt(*libraryPath);
    if (library == nullptr) {
        return 0;
    }
    if (!BindExports(library)) {
        CloseLibrary(library);
        // Set after CloseLibrary, which could otherwise overwrite errno.
        errno = ENOENT;
        return 0;
    }
    libraryHandle = library;
    loadCount = 1;
    // Opened last, so that a call let in finds the whole table bound.
    callGate.Open();
    return 1;
}

uint32_t EngineLibrary::LoadA(const char* folder) {
    if (folder == nullptr) {
        return Load(nullptr);
    }
    // The converted string is a temporary that lives until the end of this statement, which covers
    // the whole of Load.
    return Load(AnsiToWide(folder).c_str());
}

uint32_t EngineLibrary::Unload() {
    if (loadCount == 0) {
        return 0;
    }
    if (loadCount == 1) {
        CloseCalls();
        // A zero bound checks without waiting, so a caller that wants to give running calls time
        // uses WaitForCalls beforehand. On refusal the count stays at 1 and Unload can be tried
        // again.
        if (!WaitForCalls(std::chrono::milliseconds::zero())) {
            return 0;
        }
        // Emptied before the library is freed, so that no slot points into unmapped code.
        ResetSlots();
        if (!CloseLibrary(libraryHandle)) {
            return 0;
        }
        libraryHandle = nullptr;
    }
    --loadCount;
    return 1;
}

void EngineLibrary::CloseCalls() {
    callGate.Close();
}

bool EngineLibrary::WaitForCalls(std::chrono::milliseconds bound) {
    return callGate.WaitUntilEmpty(bound);
}

uint32_t EngineLibrary::CallsInFlight() {
    return callGate.CallsInside();
}

bool EngineLibrary::BindExports(void* library) {
    bool allFound = true;
    for (size_t slot = 0; slot < kSlotCount; ++slot) {
        void* address = FindExport(library, kExportNames[slot].data());
        // A missing name puts null into the table until the reset below, so binding must happen
        // while the gate is closed.
        slotTable[slot] = reinterpret_cast<AnySlotFunction>(address);
        allFound = allFound && address != nullptr;
    }
    if (!allFound) {
        ResetSlots();
    }
    return allFound;
}

void EngineLibrary::ResetSlots() {
    slotTable = kEmptySlots;
}

uint32_t EngineLibrary::LoadCount() {
    return loadCount;
}

std::string_view EngineLibrary::SlotName(size_t slot) {
    // An index of kSlotCount or more throws std::out_of_range, here and in IsSlotBound.
    return kExportNames.at(slot).data();
}

bool EngineLibrary::IsSlotBound(size_t slot) {
    // A slot counts as bound when it no longer holds its own empty function.
    return slotTable.at(slot) != kEmptySlots.at(slot);
}

ExportResult EngineLibrary::Initialize(const char16_t* databaseFolder, uint32_t flags,
                                       uint32_t engineCount, uint32_t threadCount,
                                       EngineEventCallback callback) {
    return CallSlot<InitializeExport>(kInitializeFixed.zero, databaseFolder, flags, engineCount,
                                      threadCount, kInitializeFixed.minusOne, callback,
                                      kInitializeFixed.zeroAfterCallback, kInitializeFixed.one);
}

ExportResult EngineLibrary::Initialized() {
    return CallSlot<InitializedExport>(kInitializedFixedOne);
}

ExportResult EngineLibrary::Shutdown() {
    // This call is not counted, so WaitForCalls can report an empty gate while it still runs;
    // Unload must not start before it returns. With nothing loaded it reaches the empty function.
    return CallSlotUngated<ShutdownExport>();
}

ExportResult EngineLibrary::GetVersion(uint32_t* high, uint32_t* low) {
    return CallSlot<VersionExport>(high, low);
}

ExportResult EngineLibrary::GetBasesInfo(EngineBasesInfo* info) {
    return CallSlot<BasesInfoExport>(info);
}

ExportResult EngineLibrary::ScanFile(const char16_t* path, uint32_t flags, void* context,
                                     uint32_t* scanId, int32_t* result) {
    // When the gate refuses the call or the slot is empty, scanId and result are not written, so
    // the returned code has to be checked first. The same holds for ScanMemory.
    return CallSlot<ScanFileExport>(path, kScanFixed.four, flags, kScanFixed.one,
                                    kScanFixed.minusOne, context, scanId, result);
}

ExportResult EngineLibrary::ScanMemory(const void* data, uint32_t size, uint32_t flags,
                                       void* context, uint32_t* scanId, int32_t* result) {
    return CallSlot<ScanMemoryExport>(data, size, kScanFixed.four, flags, kScanFixed.one,
                                      kScanFixed.minusOne, context, scanId, result);
}

ExportResult EngineLibrary::CancelScan(uint32_t scanId) {
    return CallSlot<CancelScanExport>(scanId);
}

}  // namespace qnd
