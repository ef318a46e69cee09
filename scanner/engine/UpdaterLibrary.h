// The binding of the updater library: one pointer per export, all null while the library is not
// loaded; each wrapper answers kExportNotImplemented for an unbound export. Module-wide, without a
// lock: Load and Unload run only at start and stop.
#pragma once

#include <cstdint>
#include <string_view>

#include "interfaces/engine/UpdaterInterface.h"

namespace qnd {

class UpdaterLibrary {
  public:
    static constexpr std::u16string_view kFileName = u"Marnikit.so";

    // Loads the library from the folder and binds every export, or counts one more user when it
    // is loaded already. An empty or relative folder, or a path that does not fit, is refused
    // (errno tells why); a library lacking any export is not kept.
    static bool Load(std::u16string_view folder);
    // Drops one user; the last one frees the library. False when not loaded.
    static bool Unload();
    static uint32_t LoadCount();

    static ExportResult InitializeW(UpdaterArgument a, UpdaterArgument b, UpdaterArgument c,
                                    UpdaterArgument d);
    // The arguments whose values the interface fixes are supplied here.
    static ExportResult InitializeExW(UpdaterSettings* settings, UpdaterJournalCallback journal,
                                      const char16_t* folder);
    static ExportResult GetUpdateDateW(UpdaterArgument a, UpdaterArgument b, UpdaterArgument c,
                                       UpdaterArgument d);
    static ExportResult GetBlackListFilesW(UpdaterArgument a, UpdaterArgument b, UpdaterArgument c);
    static ExportResult GetErrorDescriptionW(UpdaterArgument a, UpdaterArgument b,
                                             UpdaterArgument c);
    static ExportResult Uninitialize();
    static ExportResult DoDownload();
    static ExportResult CheckLocalFiles(UpdaterArgument a);
    static ExportResult SetLogCallback(UpdaterLogCallback log);
    static ExportResult SetJournalCallback(UpdaterJournalCallback journal);
    static ExportResult GetCurrentVersion(UpdaterArgument a);
};

}  // namespace qnd
