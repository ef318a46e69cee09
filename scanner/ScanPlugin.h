// The single core object of the scanning component.
#pragma once

namespace qnd {

class ScanPlugin {
  public:
    static ScanPlugin& Instance();

    virtual ~ScanPlugin() = default;

    // Registers what the component offers the host and starts the updater and the engine.
    virtual void Start();
    // Shuts the engine down and releases the engine and updater libraries.
    virtual void Stop();

    bool IsEngineLoaded() const { return engineLoaded_; }

  protected:
    ScanPlugin() = default;

  private:
    bool engineLoaded_ = false;
};

}  // namespace qnd
