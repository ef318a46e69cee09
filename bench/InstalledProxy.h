// The installed component with the stand-in engine, started behind the stand-in host's HTTP and
// POP3 proxies, set up as the filter tests set it up; for one benchmark run.
#pragma once

#include <memory>

#include "outside/host/EventManagementFake.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpFilterDriver.h"
#include "outside/host/POP3FilterHostFake.h"
#include "outside/host/SchemaFake.h"
#include "tests/scanner/InstalledComponentTest.h"

namespace qnd::bench {

struct ProxySetup {
    bool httpScanning = true;
    bool pop3Scanning = true;
    // The engine answers Clean without reading what it is given.
    bool engineReads = false;
};

class InstalledProxy : public test::InstalledComponentTest {
  public:
    explicit InstalledProxy(const ProxySetup& setup) {
        SetUp();
        Install({.updater = true, .bases = true});
        host.Offer(httpHost);
        host.Offer(pop3Host);
        host.Offer(schema);
        host.Offer(events);
        store.PutDword(u"Quendal AV for Halvorn\\Scan Settings\\HTTP Settings", u"Enabled",
                       setup.httpScanning ? 1 : 0);
        store.PutDword(u"Quendal AV for Halvorn\\Scan Settings\\Mail Settings", u"ScanPOP3Protocol",
                       setup.pop3Scanning ? 1 : 0);
        Engine<decltype(&StandInEngine_SetCleanWithoutReading)>(
            "StandInEngine_SetCleanWithoutReading")(!setup.engineReads);
        Start();
        statistics.AssignCounterIds(100);
        driver = std::make_unique<HttpFilterDriver>(httpHost);
    }
    ~InstalledProxy() override {
        driver->WaitAllClosed();
        driver.reset();
        TearDown();
    }

    void TestBody() override {}

    HTTPFilterHostFake httpHost;
    POP3FilterHostFake pop3Host;
    SchemaFake schema;
    EventManagementFake events;
    std::unique_ptr<HttpFilterDriver> driver;
};

}  // namespace qnd::bench
