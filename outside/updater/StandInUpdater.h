// The stand-in updater "Marnikit.so". Its download copies the stand-in engine's signature file
// from the source folder (StandInUpdater_SetSourceFolder) into the settings record's temporary
// folder, then into its database folder. The journal and log callbacks run on a thread of the
// updater's own while DoDownload waits. When the database folder already holds the same file the
// download answers kUpdaterNothingToUpdate. Journal of a download that installs the file:
//     second progress 1; action "generating file list"; progress 0; poll;
//     action "downloading" (file name); action "file downloaded"; progress 50; poll;
//     action "installing"; action "new file installed" or "file updated"; progress 100;
//     second progress 0; update result 0.
// A poll answered 0 ends the download with kExportAborted. Control exports, StandInUpdater_...,
// script failures, an error action and a pause.
#pragma once

#include <cstdint>

#include "interfaces/engine/UpdaterInterface.h"

namespace qnd {

// The steps a test can make fail.
enum class StandInUpdaterStep : uint32_t {
    Initialize,      // InitializeExW answers the code
    SetLogCallback,  // SetLogCallback answers the code
    Download,        // DoDownload answers the code before it starts
    CopyToTemp,      // the copy into the temporary folder fails with the code
    Install,         // the copy into the database folder fails with the code
    Uninitialize,    // Uninitialize answers the code
    Count
};

inline constexpr size_t kStandInUpdaterRecordedTextChars = 512;

struct StandInUpdaterInitCall {
    uint32_t Calls;
    UpdaterSettings* Settings;
    uint32_t Zero;
    UpdaterJournalCallback Journal;
    char16_t Folder[kStandInUpdaterRecordedTextChars];  // cut to fit, always terminated
    uint32_t One;
};

}  // namespace qnd

extern "C" {
// The folder (native, UTF-8) the signature file is "downloaded" from.
void StandInUpdater_SetSourceFolder(const char* folder);
// Makes a step fail with the result; kExportSucceeded makes it work again.
void StandInUpdater_FailStep(qnd::StandInUpdaterStep step, qnd::ExportResult result);
// Makes the download report this action code (an error from 1 to 51) before its first poll; 0
// for none.
void StandInUpdater_SendAction(uint32_t code);
// While set, each download stops after its first poll until released, polling meanwhile: a poll
// answered 0 ends it as any stopped download ends.
void StandInUpdater_BlockDownload(bool block);
// While set, a held download goes on polling but ignores the answers: only the release ends it,
// as with an updater that never returns.
void StandInUpdater_IgnoreStopWhileHeld(bool ignore);
bool StandInUpdater_WaitUntilBlocked(uint32_t milliseconds);
void StandInUpdater_ReleaseDownload();
void StandInUpdater_GetLastInitialize(qnd::StandInUpdaterInitCall* call);
}
