// The settings record one update run hands to the updater, with the texts it points to. The
// record starts zeroed for every run, the texts are the run's own copies, and the plain password
// is wiped when the run ends.
#pragma once

#include <string>

#include "interfaces/engine/UpdaterInterface.h"

namespace qnd {

struct EngineConfiguration;
struct ProxySettings;

class UpdaterRunSettings {
  public:
    UpdaterRunSettings() = default;
    ~UpdaterRunSettings();
    UpdaterRunSettings(const UpdaterRunSettings&) = delete;
    UpdaterRunSettings& operator=(const UpdaterRunSettings&) = delete;

    // The record the updater keeps from its initialisation to its uninitialisation.
    UpdaterSettings* Record() { return &record_; }
    // Fills the record for the download from copies of the folders and the proxy, once per run.
    // The proxy is the one in the settings: the caller holds the settings lock, so that the plain
    // password is copied only here.
    void Fill(const EngineConfiguration& folders, const ProxySettings& proxy, bool bin64);

  private:
    UpdaterSettings record_{};
    std::u16string tempFolder_;
    std::u16string databaseFolder_;
    std::u16string dksmFolder_;
    std::u16string proxyAddress_;
    std::u16string proxyLoginName_;
    std::u16string proxyPassword_;
};

// The updater's target platform for the 64-bit or the 32-bit engine.
const char16_t* UpdaterTargetPlatform(bool bin64);

}  // namespace qnd
