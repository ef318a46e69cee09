// The component installed with the stand-in engine, loaded through the stand-in host with the
// fakes its start uses and the filter hosts given, and started; it stops when destroyed, before
// the fakes go. For the fuzz targets and the benchmarks, which run the scan paths as a host does.
#pragma once

#include <functional>
#include <vector>

#include "outside/host/DataConsumerFake.h"
#include "outside/host/FakeHost.h"
#include "outside/host/FakeInterface.h"
#include "outside/host/HostCommunicationsFake.h"
#include "outside/host/InstalledFolder.h"
#include "outside/host/LoggingFake.h"
#include "outside/host/NotificationFake.h"
#include "outside/host/PermissionsFake.h"
#include "outside/host/SchedulerFake.h"
#include "outside/host/SettingsStoreFake.h"
#include "outside/host/UdbFake.h"

namespace qnd {

class InstalledComponent {
  public:
    // What the settings store holds before the component loads its settings.
    using StorePreset = std::function<void(SettingsStoreFake& store)>;

    struct Setup {
        InstallSources sources;
        std::vector<FakeInterface*> filterHosts;
        StorePreset preset;
    };

    // Throws std::runtime_error when a step fails.
    explicit InstalledComponent(const Setup& setup);
    ~InstalledComponent();
    InstalledComponent(const InstalledComponent&) = delete;
    InstalledComponent& operator=(const InstalledComponent&) = delete;

    const InstalledFolder& Folder() const { return folder_; }
    // What the host and every fake recorded of the calls so far.
    void ClearRecords();

  private:
    // First, so that it goes last.
    InstalledFolder folder_;

  public:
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
};

}  // namespace qnd
