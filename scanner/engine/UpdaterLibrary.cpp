/*
 * Binds the named exports of a second shared library into a struct of typed function pointers and
 * forwards calls through it. Load resolves the names into a local struct and publishes it once it
 * is complete; further loads just raise a count, and the Unload that brings the count to zero
 * clears the pointers and frees the library. The wrappers go through CallExport, which checks the
 * pointer for null before the call. Unlike the engine binding there is no gate that counts running
 * calls, so callers must have finished before the last Unload.
 */
#include "scanner/engine/UpdaterLibrary.h"

#include <cerrno>
#include <optional>
#include <string>

#include "scanner/engine/LibraryFile.h"

namespace qnd {
namespace {

// The arguments whose values the interface fixes, by the names it gives them.
struct InitializeExFixedArguments {
    uint32_t zero = 0;
    uint32_t one = 1;
};
constexpr InitializeExFixedArguments kInitializeExFixed;

// BindAll has to look up each member added here; one left out would stay null, and its wrapper
// would answer kExportNotImplemented even with the library loaded.
struct UpdaterExports {
    UpdaterInitializeWFunction InitializeW;
    UpdaterInitializeExWFunction InitializeExW;
    UpdaterGetUpdateDateWFunction GetUpdateDateW;
    UpdaterGetBlackListFilesWFunction GetBlackListFilesW;
    UpdaterGetErrorDescriptionWFunction GetErrorDescriptionW;
    UpdaterUninitializeFunction Uninitialize;
    UpdaterDoDownloadFunction DoDownload;
    UpdaterCheckLocalFilesFunction CheckLocalFiles;
    UpdaterSetLogCallbackFunction SetLogCallback;
    UpdaterSetJournalCallbackFunction SetJournalCallback;
    UpdaterGetCurrentVersionFunction GetCurrentVersion;
};

// Zero-initialised, so the wrappers can be called before the first Load.
UpdaterExports exports{};
void* libraryHandle = nullptr;
uint32_t loadCount = 0;

// The pointer type is deduced from the target member, so the cast follows the declaration in
// UpdaterExports. Nothing checks that the library's function really has that signature.
template <typename Function>
bool Bind(void* library, const char* name, Function& target) {
    target = reinterpret_cast<Function>(FindExport(library, name));
    return target != nullptr;
}

// The chain stops at the first name not found and leaves the later members null, so a false result
// means the struct must be thrown away.
bool BindAll(void* library, UpdaterExports& bound) {
    return Bind(library, "InitializeW", bound.InitializeW) &&
           Bind(library, "InitializeExW", bound.InitializeExW) &&
           Bind(library, "GetUpdateDateW", bound.GetUpdateDateW) &&
           Bind(library, "GetBlackListFilesW", bound.GetBlackListFilesW) &&
           Bind(library, "GetErrorDescriptionW", bound.GetErrorDescriptionW) &&
           Bind(library, "Uninitialize", bound.Uninitialize) &&
           Bind(library, "DoDownload", bound.DoDownload) &&
           Bind(library, "CheckLocalFiles", bound.CheckLocalFiles) &&
           Bind(library, "SetLogCallback", bound.SetLogCallback) &&
           Bind(library, "SetJournalCallback", bound.SetJournalCallback) &&
           Bind(library, "GetCurrentVersion", bound.GetCurrentVersion);
}

// The member pointer is a template argument, so each wrapper picks its export at compile time and
// the arguments are checked against that export's signature.
template <auto Member, typename... Arguments>
ExportResult CallExport(Arguments... arguments) {
    // The null test and the call use the same copy of the pointer.
    const auto function = exports.*Member;
    return function != nullptr ? function(arguments...) : kExportNotImplemented;
}

}  // namespace

bool UpdaterLibrary::Load(std::u16string_view folder) {
    // The folder is ignored once the library is loaded: a second Load with another folder succeeds
    // and goes on using the first library. Each successful Load needs its own Unload.
    if (loadCount != 0) {
        ++loadCount;
        return true;
    }
    // An empty folder is refused with EINVAL; there is no fallback to the executable's folder, as
    // EngineLibrary::Load has for null.
    const std::optional<std::u16string> libraryPath = LibraryPathInFolder(folder, kFileName);
    if (!libraryPath) {
        return false;
    }
    void* library = OpenLibraryAt(*libraryPath);
    if (library == nullptr) {
        return false;
    }
    // Names are bound into a local first, so a library that lacks one leaves the shared pointers
    // untouched.
    UpdaterExports bound{};
    if (!BindAll(library, bound)) {
        CloseLibrary(library);
        // Set after CloseLibrary, which may change errno itself.
        errno = ENOENT;
        return false;
    }
    exports = bound;
    libraryHandle = library;
    loadCount = 1;
    return true;
}

bool UpdaterLibrary::Unload() {
    if (loadCount == 0) {
        return false;
    }
    // After two loads the first Unload just lowers the count to 1, and the second one frees the
    // library.
    if (--loadCount == 0) {
        // Cleared before the library is freed, so that later calls get kExportNotImplemented
        // instead of jumping into unmapped code.
        exports = {};
        CloseLibrary(libraryHandle);
        libraryHandle = nullptr;
    }
    return true;
}

uint32_t UpdaterLibrary::LoadCount() {
    return loadCount;
}

ExportResult UpdaterLibrary::InitializeW(UpdaterArgument a, UpdaterArgument b, UpdaterArgument c,
                                         UpdaterArgument d) {
    return CallExport<&UpdaterExports::InitializeW>(a, b, c, d);
}

ExportResult UpdaterLibrary::InitializeExW(UpdaterSettings* settings,
                                           UpdaterJournalCallback journal, const char16_t* folder) {
    // The export takes five arguments, the wrapper three: the fixed 0 goes between settings and
    // journal, the fixed 1 after the folder.
    return CallExport<&UpdaterExports::InitializeExW>(settings, kInitializeExFixed.zero, journal,
                                                      folder, kInitializeExFixed.one);
}

ExportResult UpdaterLibrary::GetUpdateDateW(UpdaterArgument a, UpdaterArgument b, UpdaterArgument c,
                                            UpdaterArgument d) {
    return CallExport<&UpdaterExports::GetUpdateDateW>(a, b, c, d);
}

ExportResult UpdaterLibrary::GetBlackListFilesW(UpdaterArgument a, UpdaterArgument b,
                                                UpdaterArgument c) {
    return CallExport<&UpdaterExports::GetBlackListFilesW>(a, b, c);
}

ExportResult UpdaterLibrary::GetErrorDescriptionW(UpdaterArgument a, UpdaterArgument b,
                                                  UpdaterArgument c) {
    return CallExport<&UpdaterExports::GetErrorDescriptionW>(a, b, c);
}

ExportResult UpdaterLibrary::Uninitialize() {
    // Calls the library's own clean-up and leaves the pointers and the load count alone; freeing
    // the library is up to Unload, which does not make this call itself.
    return CallExport<&UpdaterExports::Uninitialize>();
}

ExportResult UpdaterLibrary::DoDownload() {
    return CallExport<&UpdaterExports::DoDownload>();
}

ExportResult UpdaterLibrary::CheckLocalFiles(UpdaterArgument a) {
    return CallExport<&UpdaterExports::CheckLocalFiles>(a);
}

ExportResult UpdaterLibrary::SetLogCallback(UpdaterLogCallback log) {
    return CallExport<&UpdaterExports::SetLogCallback>(log);
}

ExportResult UpdaterLibrary::SetJournalCallback(UpdaterJournalCallback journal) {
    return CallExport<&UpdaterExports::SetJournalCallback>(journal);
}

ExportResult UpdaterLibrary::GetCurrentVersion(UpdaterArgument a) {
    return CallExport<&UpdaterExports::GetCurrentVersion>(a);
}

}  // namespace qnd
