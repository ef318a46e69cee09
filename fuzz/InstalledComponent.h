// For the filter targets: the component and the stand-in engine laid out in a scratch folder as
// installed, with valid signature bases, loaded through the stand-in host with the fakes its
// start uses and the filter host given, and started; it stops when destroyed, before the fakes go.
// A target clears the host's records after each input, so that a long run keeps its memory flat.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "outside/engine/StandInEngine.h"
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

namespace qnd::fuzz {

class InstalledComponent {
  public:
    // What the settings store holds before the component loads its settings.
    using StorePreset = std::function<void(SettingsStoreFake& store)>;

    template <typename... Interfaces>
    explicit InstalledComponent(Interfaces&... filterHost)
        : InstalledComponent(StorePreset(), filterHost...) {}

    template <typename... Interfaces>
    InstalledComponent(const StorePreset& preset, Interfaces&... filterHost)
        : fakes_{&store,          &logging,     &scheduler, &statistics,   &notification,
                 &communications, &permissions, &udb,       &filterHost...} {
        if (preset) {
            preset(store);
        }
        namespace fs = std::filesystem;
        const fs::path& root = folder_.Path();
        ::setenv("QND_PROTECTION_KEY_FILE", (root / "protection.key").c_str(), 1);
        fs::create_directories(root / "Bin");
        fs::create_directories(root / "Bases");
        std::ofstream(root / "Bases" / std::string(kStandInSignatureFileName))
            << "QND-STANDIN-BASES\ncount 1234\ndate 2024-05-06 07:08:09\n";
        fs::copy_file(QND_ENGINE_LIBRARY, root / "QndEng.so");
        fs::copy_file(QND_STANDIN_ENGINE, root / "Bin" / "qnde8.so");
        Check(host.Load((root / "QndEng.so").string()) == 0, "the component loads");
        for (FakeInterface* fake : fakes_) {
            host.Offer(*fake);
        }
        host.Start();
        statistics.AssignCounterIds(100);
    }
    ~InstalledComponent() { host.Stop(); }
    InstalledComponent(const InstalledComponent&) = delete;
    InstalledComponent& operator=(const InstalledComponent&) = delete;

    // What the host and every fake recorded of the calls so far.
    void ClearRecords() {
        host.Log().Clear();
        for (FakeInterface* fake : fakes_) {
            fake->ClearRecords();
        }
    }

  private:
    // First, so that it goes last.
    ScratchFolder folder_;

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

}  // namespace qnd::fuzz
