// For the HTTP targets: the installed component behind the stand-in host's HTTP proxy, with the
// schema and events that the site lists and scan results go through, and a driver renewed for
// every input, so that ended connections and their transcripts do not pile up.
#pragma once

#include <optional>

#include "fuzz/FilterTargetComponent.h"
#include "outside/host/EventManagementFake.h"
#include "outside/host/HTTPFilterHostFake.h"
#include "outside/host/HttpFilterDriver.h"
#include "outside/host/SchemaFake.h"

namespace qnd::fuzz {

struct HttpProxy {
    explicit HttpProxy(const StorePreset& preset = {})
        : component({&httpHost, &schema, &events}, preset) {}

    HttpFilterDriver& NewDriver() {
        driver.reset();
        return driver.emplace(httpHost);
    }

    HTTPFilterHostFake httpHost;
    SchemaFake schema;
    EventManagementFake events;
    FilterTargetComponent component;
    std::optional<HttpFilterDriver> driver;
};

}  // namespace qnd::fuzz
