// A fresh temporary folder laid out as the component is installed: the component in it, the
// engine and the updater in Bin, and valid signature bases in Bases; the protected settings' key
// stays inside it. Removed again with the object, and by a construction that fails half-way.
// The command, the fuzz targets, the benchmarks and the tests all install through it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "outside/host/TemporaryFolder.h"

namespace qnd {

struct InstallSources {
    std::filesystem::path component;
    std::filesystem::path engine;
    std::optional<std::filesystem::path> updater;  // none installed when unset
};

// Writes valid stand-in signature bases with the count into the folder, making it if need be.
// Throws std::runtime_error when it cannot.
void WriteStandInBases(const std::filesystem::path& folder, uint32_t signatureCount);

class InstalledFolder {
  public:
    // The whole installation with 1000 signatures; the folder's name starts with "qnd-host-".
    explicit InstalledFolder(const InstallSources& sources);
    // An empty folder whose name starts with the prefix, to be laid out step by step.
    explicit InstalledFolder(std::string_view prefix);

    // Copies the files into their places. Throws std::runtime_error, naming the file and the
    // reason, when a step fails.
    void Install(const InstallSources& sources) const;
    void WriteBases(uint32_t signatureCount) const {
        WriteStandInBases(BasesFolder(), signatureCount);
    }

    const std::filesystem::path& Root() const { return folder_.Path(); }
    std::filesystem::path Component() const { return Root() / "QndEng.so"; }
    std::filesystem::path Engine() const { return Root() / "Bin" / "qnde8.so"; }
    std::filesystem::path Updater() const { return Root() / "Bin" / "Marnikit.so"; }
    std::filesystem::path BasesFolder() const { return Root() / "Bases"; }
    // Left on the disk for a look afterwards.
    void Keep() { folder_.Keep(); }

  private:
    TemporaryFolder folder_;
};

}  // namespace qnd
