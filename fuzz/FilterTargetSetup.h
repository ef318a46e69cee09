// For the filter targets: the component installed as every one of them runs it, with the
// stand-in engine and no updater. A target clears the host's records after each input, so that
// a long run keeps its memory flat.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "outside/host/InstalledComponent.h"

namespace qnd::fuzz {

using StorePreset = std::function<void(SettingsStoreFake& store)>;

inline InstalledComponent::Setup FilterTargetSetup(std::vector<FakeInterface*> filterHosts,
                                                   StorePreset preset = {}) {
    return {{QND_ENGINE_LIBRARY, QND_STANDIN_ENGINE, std::nullopt},
            {std::move(filterHosts), std::move(preset), {}}};
}

}  // namespace qnd::fuzz
