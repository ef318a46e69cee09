// The component installed in a folder of its own with the stand-in engine, and running behind the
// stand-in host; for the fuzz targets and the benchmarks, which run the scan paths as a host does.
#pragma once

#include "outside/host/InstalledFolder.h"
#include "outside/host/RunningComponent.h"

namespace qnd {

class InstalledComponent {
  public:
    struct Setup {
        InstallSources sources;
        RunningComponent::Setup run;
    };

    // Installed with valid bases, started, and the counters numbered. Throws std::runtime_error
    // when a step fails.
    explicit InstalledComponent(const Setup& setup);

    const InstalledFolder& Folder() const { return folder_; }

  private:
    // First, so that it goes last.
    InstalledFolder folder_;

  public:
    RunningComponent running;
};

}  // namespace qnd
