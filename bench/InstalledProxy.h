// The installed component with the stand-in engine, started behind the stand-in host's HTTP and
// POP3 proxies, set up as the filter tests set it up; for one benchmark run.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>

#include "outside/engine/StandInEngine.h"
#include "outside/host/ConsolePeer.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpFilterDriver.h"
#include "outside/host/InstalledComponent.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/SchemaFake.h"
#include "outside/host/StandInControl.h"

namespace qnd::bench {

struct ProxySetup {
    bool httpScanning = true;
    bool pop3Scanning = true;
    // The engine answers Clean without reading what it is given.
    bool engineReads = false;
};

class InstalledProxy {
  public:
    explicit InstalledProxy(const ProxySetup& setup)
        : component_({.sources = {QND_ENGINE_LIBRARY, QND_STANDIN_ENGINE, QND_STANDIN_UPDATER},
                      .run = {.filterHosts = {&httpHost, &pop3Host, &schema, &events},
                              .preset = {},
                              .faultHandler = {}}}) {
        // Written after the component has read its settings, as the bounds were measured: they
        // do not take effect, so the ScanOff cases scan too.
        SettingsStoreFake& store = component_.running.store;
        store.PutDword(u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings", u"Enabled",
                       setup.httpScanning ? 1 : 0);
        store.PutDword(u"Quendal AV for Halvorn\\Scan Settings\\Mail Settings", u"ScanPOP3Protocol",
                       setup.pop3Scanning ? 1 : 0);
        SetEngineReads(setup.engineReads);
        LinkConsole();
        driver = std::make_unique<HttpFilterDriver>(httpHost);
    }
    ~InstalledProxy() {
        driver->WaitAllClosed();
        driver.reset();
    }
    InstalledProxy(const InstalledProxy&) = delete;
    InstalledProxy& operator=(const InstalledProxy&) = delete;

    HTTPFilterHostFake httpHost;
    POP3FilterHostFake pop3Host;
    SchemaFake schema;
    EventManagementFake events;

  private:
    // Through the engine library the component loaded; before any transfer starts a scan.
    void SetEngineReads(bool reads) const {
        CallStandInControl<decltype(&StandInEngine_SetCleanWithoutReading)>(
            component_.Folder().Engine(), "StandInEngine_SetCleanWithoutReading", !reads);
    }

    // As a host has one, so that what the component tells its consoles is in the figures.
    void LinkConsole() {
        RunningComponent& running = component_.running;
        console_ = std::make_unique<ConsolePeer>(running.host, running.communications, 7);
        const UserHandle user = running.udb.AddUser(u"admin", u"S-1-5-21-1");
        for (uint32_t right : {0u, 1u, 2u}) {
            running.permissions.Grant(user, right);
        }
        if (!console_->Connect(user)) {
            throw std::runtime_error("the component refused the console");
        }
    }

    InstalledComponent component_;
    std::unique_ptr<ConsolePeer> console_;

  public:
    std::unique_ptr<HttpFilterDriver> driver;
};

}  // namespace qnd::bench
