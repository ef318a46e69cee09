// A component loaded through the stand-in host with the fakes its start uses and the filter hosts
// given, and started; it stops when destroyed, before the fakes go.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

#include "outside/host/DataConsumerFake.h"
#include "outside/host/FakeHost.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/NotificationFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/SchedulerFake.h"
#include "outside/host/SettingsStoreFake.h"
#include "outside/host/UdbFake.h"

namespace qnd {

class RunningComponent {
  public:
    struct Setup {
        std::vector<FakeInterface*> filterHosts;
        // What the settings store holds before the component loads its settings.
        std::function<void(SettingsStoreFake& store)> preset;
        FakeHost::FaultHandler faultHandler;
    };

    // Throws std::runtime_error when the component does not load.
    RunningComponent(const std::filesystem::path& component, const Setup& setup);
    ~RunningComponent();
    RunningComponent(const RunningComponent&) = delete;
    RunningComponent& operator=(const RunningComponent&) = delete;

    // Once; the destructor stops a component still running.
    void Stop();
    // What the host and every fake recorded of the calls so far.
    void ClearRecords();

    FakeHost host;
    SettingsStoreFake store;
    LoggingFake logging;
    SchedulerFake scheduler;
    DataConsumerFake statistics;
    NotificationFake notification;
    HostCommunicationsFake communications;
    PermissionsFake permissions;
    UdbFake udb;

  private:
    std::vector<FakeInterface*> fakes_;
    bool stopped_ = false;
};

}  // namespace qnd
