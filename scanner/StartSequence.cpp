// The order in which the component registers itself with the host at start.
#include <array>
#include <cstddef>
#include <cstring>
#include <exception>

#include "framework/host/CallingConvention.h"
#include "framework/host/LogSource.h"
#include "framework/host/ModuleState.h"
#include "framework/host/ScheduledTaskRegistration.h"
#include "framework/host/SecurableObjectRegistration.h"
#include "framework/util/SystemTime.h"
#include "protocol/ComponentIdentity.h"
#include "protocol/ScanTexts.h"
#include "scanner/PluginEntry.h"
#include "scanner/ScanPlugin.h"
#include "scanner/http/HttpFilter.h"
#include "scanner/link/ConsoleRights.h"
#include "scanner/mail/Pop3Filter.h"
#include "scanner/mail/SmtpFilter.h"
#include "scanner/mail/SmtpQueueScanner.h"
#include "scanner/scripting/ScriptEvents.h"

namespace qnd {
namespace {

constexpr char16_t kLogSourceName[] = u"Quendal AV for Halvorn";
constexpr uint32_t kSecurableObjectKind = 7;
constexpr char16_t kConsoleModuleFile[] = u"QndGUI.dll";
constexpr uint32_t kConsoleIcon = 9000;

// These numbers are passed to LoadResourceCString, so each has to match its entry in the string
// resources.
enum StartString : uint32_t {
    kSecurableObjectName = 23,
    kSecurableObjectDescription = 24,
    kUpdateRightName = 25,
    kUpdateRightDescription = 26,
    kUpdateTaskName = 37,
    kUpdateTaskDescription = 38,
};

// The task record's fixed schedule values.
constexpr uint32_t kTaskTwelve = 12;
constexpr uint32_t kTaskTwo = 2;
constexpr uint32_t kTaskOne = 1;
constexpr uint32_t kTaskFour = 4;
constexpr uint16_t kTaskShortTwo = 2;
constexpr uint16_t kTaskFirstRunHour = 1;

// A host callback: nothing may escape to the scheduler.
void QND_HOSTCALL ScheduledUpdateCallback(void* context) {
    const ModuleStateGuard moduleState(EngineModule());
    // The context is the plugin pointer that RegisterUpdateTask stores in callbackContext, so the
    // plugin has to outlive the registered task.
    auto& plugin = *static_cast<ScanPlugin*>(context);
    try {
        plugin.RunUpdateJob();
    } catch (const std::exception& error) {
        plugin.Log(kLogError, u"The scheduled update failed: %S", error.what());
    } catch (...) {
        plugin.Log(kLogError, u"The scheduled update failed");
    }
}

// Today's date in UTC at 01:00:00.000.
SystemTime FirstUpdateRun() {
    // The result can already lie in the past: at 15:30 UTC it is 01:00 of the same day, fourteen
    // and a half hours earlier. Between midnight and 01:00 it is still ahead.
    SystemTime run = SystemTime::NowUtc();
    run.hour = kTaskFirstRunHour;
    run.minute = 0;
    run.second = 0;
    run.milliseconds = 0;
    return run;
}

}  // namespace

// The scan queue is created before the filters are registered and the engine is started, so the
// limit on parallel scans is settled by the time those steps run.
void ScanPlugin::Start() {
    InitLogSource();
    RegisterWithPermissions();
    DeclareScriptEvents();
    CreateScanQueue();
    RegisterScheduledTasks();
    RegisterHTTPFilter();
    RegisterSMTPFilter();
    RegisterPOP3Filter();
    RegisterSMTPQueueScanner();
    RegisterStatisticsProvider();
    StartEngineAndUpdater();
}

void ScanPlugin::InitLogSource() {
    logSource_.store(RegisterLogSource(kEngineComponentId, kLogSourceName));
}

void ScanPlugin::RegisterWithPermissions() {
    // The texts are held in locals because the registrations below get bare pointers into them;
    // the pointers stay valid until this function returns.
    const std::u16string name = LoadResourceCString(kSecurableObjectName);
    const std::u16string description = LoadResourceCString(kSecurableObjectDescription);
    const std::u16string rightName = LoadResourceCString(kUpdateRightName);
    const std::u16string rightDescription = LoadResourceCString(kUpdateRightDescription);
    const SecurableObjectHandle object = RegisterSecurableObject(
        kEngineComponentId, kSecurableObjectKind, name.c_str(), description.c_str(),
        kConsoleModuleFile, kConsoleIcon, kEngineComponentId, false);
    // The right is attached through the handle of the object, so the object has to be registered
    // first.
    Permissions::AddRight(object, kStartUpdateRight, rightName.c_str(), rightDescription.c_str());
}

void ScanPlugin::CreateScanQueue() {
    // The write lock is needed because this function may correct the configured length as well as
    // set scanSlots_.
    const WriteLockGuard lock(settingsLock_);
    // Without the restriction scanSlots_ is left unset. A semaphore that exists already is kept,
    // since replacing it would destroy one that scans may be waiting on or still have to release.
    if (!configuration_.RestrictScanQueueLength || scanSlots_) {
        return;
    }
    // A semaphore that starts at 0 blocks the first scan, and no scan would ever be inside to
    // release it. The 1 is written back, so the configuration agrees with the semaphore.
    if (configuration_.ScanQueueLength == 0) {
        Log(kLogWarning, u"A scan queue length of 0 would let no scan run; using 1");
        configuration_.ScanQueueLength = 1;
    }
    scanSlots_ = std::make_unique<std::counting_semaphore<>>(configuration_.ScanQueueLength);
}

void ScanPlugin::RegisterScheduledTasks() {
    RegisterUpdateTask();
}

void ScanPlugin::RegisterUpdateTask() {
    const std::u16string name = LoadResourceCString(kUpdateTaskName);
    const std::u16string description = LoadResourceCString(kUpdateTaskDescription);
    // The empty braces give the fields not set below a defined value instead of leftover stack
    // contents.
    ScheduledTaskRecord task{};
    task.name = name.c_str();
    task.description = description.c_str();
    task.twelve = kTaskTwelve;
    // The time is copied as 16 raw bytes to the offset of firstRun, so that field must be at least
    // 16 bytes long, or the copy would run into the fields behind it.
    const std::array<uint8_t, 16> firstRun = FirstUpdateRun().ToBytes();
    std::memcpy(reinterpret_cast<unsigned char*>(&task) + offsetof(ScheduledTaskRecord, firstRun),
                firstRun.data(), firstRun.size());
    task.two = kTaskTwo;
    task.one = kTaskOne;
    task.four = kTaskFour;
    task.shortTwo = kTaskShortTwo;
    task.callback = ScheduledUpdateCallback;
    task.callbackContext = this;
    task.lastOne = kTaskOne;
    AddOrUpdateScheduledTask(task);
}

}  // namespace qnd
