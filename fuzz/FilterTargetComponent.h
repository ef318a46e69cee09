// For the filter targets: the component installed as every one of them runs it, with the
// stand-in engine and no updater. A target clears the host's records after each input, so that
// a long run keeps its memory flat.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "outside/engine/StandInEngine.h"
#include "outside/host/InstalledComponent.h"
#include "outside/host/StandInControl.h"

namespace qnd::fuzz {

using StorePreset = std::function<void(SettingsStoreFake& store)>;

// A delay marker in an input holds its scan this long at most, so that every input ends in time
// however long a delay it asks for.
inline constexpr uint32_t kScanDelayLimitMilliseconds = 200;

class FilterTargetComponent : public InstalledComponent {
  public:
    explicit FilterTargetComponent(std::vector<FakeInterface*> filterHosts, StorePreset preset = {})
        : InstalledComponent({{QND_ENGINE_LIBRARY, QND_STANDIN_ENGINE, std::nullopt},
                              {std::move(filterHosts), std::move(preset), {}}}) {
        CallStandInControl<decltype(&StandInEngine_LimitDelays)>(
            Folder().Engine(), "StandInEngine_LimitDelays", kScanDelayLimitMilliseconds);
    }
};

}  // namespace qnd::fuzz
