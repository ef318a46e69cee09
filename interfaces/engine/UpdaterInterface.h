// What crosses between the scanning plug-in and the updater library: the exports, the journal
// and log callbacks and the records they pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "interfaces/engine/ExportResult.h"

namespace qnd {

// The download's answer when the bases were already current.
inline constexpr ExportResult kUpdaterNothingToUpdate = 10;

// The journal's event types are those the consoles receive in the update-event message: they
// are named once, in protocol/UpdaterEventType.h.

// Action codes of kUpdaterEventAction; the codes 1 to 51 are errors.
inline constexpr uint32_t kUpdaterActionFirstError = 1;
inline constexpr uint32_t kUpdaterActionLastError = 51;
inline constexpr uint32_t kUpdaterActionDownloading = 103;
inline constexpr uint32_t kUpdaterActionFileDownloaded = 104;
inline constexpr uint32_t kUpdaterActionNewFileInstalled = 105;
inline constexpr uint32_t kUpdaterActionFileUpdated = 107;
inline constexpr uint32_t kUpdaterActionInstalling = 112;
inline constexpr uint32_t kUpdaterActionInstallingMore = 113;
inline constexpr uint32_t kUpdaterActionComponentNotUpdated = 117;
inline constexpr uint32_t kUpdaterActionGeneratingFileList = 118;

// The update results 10 and 20 both mean the bases were current.
inline constexpr uint32_t kUpdaterResultNothingToUpdate = 10;
inline constexpr uint32_t kUpdaterResultNothingToUpdateAlso = 20;

#pragma pack(push, 1)
// Handed to the journal callback with each event; the text is valid only during the call.
struct UpdaterJournalRecord {
    uint32_t Value;
    const char16_t* Text;
};

// The record the plug-in fills before each download; the updater keeps its address from the
// initialisation and reads it while the download runs. Bytes not named are 0. The meaning of the
// constant switches is the updater's.
struct UpdaterSettings {
    uint8_t Reserved00[8];
    const char16_t* Components;  // "Updater;QDB;CORE;BLST2"
    uint8_t Reserved0C[4];
    uint8_t Switch10;  // 1
    uint8_t Reserved11[23];
    const char16_t* TargetPlatform;
    uint8_t Reserved2C[4];
    const char16_t* IndexFileName;  // "u0607g.xml"
    const char16_t* IndexName;      // "index"
    uint8_t Reserved38[8];
    uint32_t Value40;  // 0
    uint8_t Reserved44[4];
    const char16_t* TempFolder;
    const char16_t* DatabaseFolder;
    const char16_t* DksmFolder;  // the database folder followed by "\DKSM"
    uint8_t Reserved54[4];
    uint32_t Value58;  // 0
    uint8_t Reserved5C[7];
    uint8_t Switch63;  // 1
    uint8_t UseProxy;
    uint8_t DetectProxyAddress;
    uint8_t Reserved66[2];
    const char16_t* ProxyAddress;
    uint32_t ProxyPort;
    const char16_t* ProxyLoginName;
    const char16_t* ProxyPassword;  // in plain: the updater needs it so
    uint8_t BypassProxyForLocalAddresses;
    uint8_t ProxyRequiresAuthorization;
    uint8_t NtlmAuthorization;
    uint8_t Reserved7B;
    uint8_t Switch7C;  // 1
    uint8_t Switch7D;  // 1
    uint8_t Reserved7E[2];
    uint32_t Value80;  // 300
    uint8_t Switch84;  // 0
    uint8_t Reserved85[3];
};
#pragma pack(pop)

// Offsets of the 32-bit build, and the same layout with native pointers otherwise.
inline constexpr size_t kUpdaterPointerGrowth = sizeof(void*) - 4;
static_assert(offsetof(UpdaterJournalRecord, Text) == 4);
static_assert(sizeof(UpdaterJournalRecord) == 4 + sizeof(void*));
static_assert(offsetof(UpdaterSettings, Components) == 0x08);
static_assert(offsetof(UpdaterSettings, Switch10) == 0x10 + kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, TargetPlatform) == 0x28 + kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, IndexFileName) == 0x30 + 2 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, IndexName) == 0x34 + 3 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, Value40) == 0x40 + 4 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, TempFolder) == 0x48 + 4 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, DatabaseFolder) == 0x4C + 5 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, DksmFolder) == 0x50 + 6 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, Value58) == 0x58 + 7 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, Switch63) == 0x63 + 7 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, UseProxy) == 0x64 + 7 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, DetectProxyAddress) == 0x65 + 7 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, ProxyAddress) == 0x68 + 7 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, ProxyPort) == 0x6C + 8 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, ProxyLoginName) == 0x70 + 8 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, ProxyPassword) == 0x74 + 9 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, BypassProxyForLocalAddresses) ==
              0x78 + 10 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, NtlmAuthorization) == 0x7A + 10 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, Switch7C) == 0x7C + 10 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, Value80) == 0x80 + 10 * kUpdaterPointerGrowth);
static_assert(offsetof(UpdaterSettings, Switch84) == 0x84 + 10 * kUpdaterPointerGrowth);
static_assert(sizeof(UpdaterSettings) == 0x88 + 10 * kUpdaterPointerGrowth);

using UpdaterJournalCallback = uint32_t(QND_HOSTCALL*)(uint32_t eventType,
                                                       const UpdaterJournalRecord* record);
// The text is a finished line: the callee must treat it as data.
using UpdaterLogCallback = uint32_t(QND_HOSTCALL*)(const char* text);

// Arguments of exports the plug-in binds but never calls: their meaning is the updater's.
using UpdaterArgument = uintptr_t;

using UpdaterInitializeWFunction = ExportResult(QND_HOSTCALL*)(UpdaterArgument, UpdaterArgument,
                                                               UpdaterArgument, UpdaterArgument);
// The settings record, 0, the journal callback, the plug-in's library folder, 1.
using UpdaterInitializeExWFunction = ExportResult(QND_HOSTCALL*)(UpdaterSettings* settings,
                                                                 uint32_t zero,
                                                                 UpdaterJournalCallback journal,
                                                                 const char16_t* folder,
                                                                 uint32_t one);
using UpdaterGetUpdateDateWFunction = ExportResult(QND_HOSTCALL*)(UpdaterArgument, UpdaterArgument,
                                                                  UpdaterArgument, UpdaterArgument);
using UpdaterGetBlackListFilesWFunction = ExportResult(QND_HOSTCALL*)(UpdaterArgument,
                                                                      UpdaterArgument,
                                                                      UpdaterArgument);
using UpdaterGetErrorDescriptionWFunction = ExportResult(QND_HOSTCALL*)(UpdaterArgument,
                                                                        UpdaterArgument,
                                                                        UpdaterArgument);
using UpdaterUninitializeFunction = ExportResult(QND_HOSTCALL*)();
// Runs the whole download; the journal and log callbacks run on the updater's own thread
// meanwhile. Answers kUpdaterNothingToUpdate when the bases were current.
using UpdaterDoDownloadFunction = ExportResult(QND_HOSTCALL*)();
using UpdaterCheckLocalFilesFunction = ExportResult(QND_HOSTCALL*)(UpdaterArgument);
using UpdaterSetLogCallbackFunction = ExportResult(QND_HOSTCALL*)(UpdaterLogCallback log);
using UpdaterSetJournalCallbackFunction =
    ExportResult(QND_HOSTCALL*)(UpdaterJournalCallback journal);
using UpdaterGetCurrentVersionFunction = ExportResult(QND_HOSTCALL*)(UpdaterArgument);

}  // namespace qnd
