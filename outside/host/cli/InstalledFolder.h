// A fresh temporary folder laid out as the component is installed: the component, the engine and
// the updater in Bin, and valid signature bases; removed again with the object, and by a
// construction that fails half-way.
#pragma once

#include <filesystem>
#include <string>

#include "outside/host/cli/TemporaryFolder.h"

namespace qnd {

struct InstallSources {
    std::filesystem::path component;
    std::filesystem::path engine;
    std::filesystem::path updater;
};

class InstalledFolder {
  public:
    // Throws std::runtime_error, naming the file and the reason, when a step fails.
    explicit InstalledFolder(const InstallSources& sources);

    const std::filesystem::path& Root() const { return folder_.Path(); }
    std::filesystem::path Component() const { return Root() / "QndEng.so"; }
    std::filesystem::path Engine() const { return Root() / "Bin" / "qnde8.so"; }
    std::filesystem::path Updater() const { return Root() / "Bin" / "Marnikit.so"; }
    // Left on the disk for a look afterwards.
    void Keep() { folder_.Keep(); }

  private:
    TemporaryFolder folder_;
};

}  // namespace qnd
