// The installed component with the stand-in engine, started behind the stand-in host's HTTP and
// POP3 proxies, set up as the filter tests set it up; for one benchmark run.
#pragma once

#include <dlfcn.h>

#include <memory>
#include <stdexcept>

#include "outside/engine/StandInEngine.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpFilterDriver.h"
#include "outside/host/InstalledComponent.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/SchemaFake.h"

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
                              .preset =
                                  [&setup](SettingsStoreFake& store) {
                                      store.PutDword(
                                          u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings",
                                          u"Enabled", setup.httpScanning ? 1 : 0);
                                      store.PutDword(
                                          u"Quendal AV for Halvorn\\Scan Settings\\Mail Settings",
                                          u"ScanPOP3Protocol", setup.pop3Scanning ? 1 : 0);
                                  },
                              .faultHandler = {}}}) {
        SetEngineReads(setup.engineReads);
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
        void* engine = dlopen(component_.Folder().Engine().c_str(), RTLD_NOW | RTLD_NOLOAD);
        if (engine == nullptr) {
            throw std::runtime_error("the stand-in engine is not loaded");
        }
        auto setCleanWithoutReading =
            reinterpret_cast<decltype(&StandInEngine_SetCleanWithoutReading)>(
                dlsym(engine, "StandInEngine_SetCleanWithoutReading"));
        if (setCleanWithoutReading != nullptr) {
            setCleanWithoutReading(!reads);
        }
        dlclose(engine);  // drops only the reference taken here
        if (setCleanWithoutReading == nullptr) {
            throw std::runtime_error(
                "the stand-in engine has no StandInEngine_SetCleanWithoutReading");
        }
    }

    InstalledComponent component_;

  public:
    std::unique_ptr<HttpFilterDriver> driver;
};

}  // namespace qnd::bench
