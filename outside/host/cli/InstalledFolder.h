// A fresh folder laid out as the component is installed: the component, the engine and the
// updater in Bin, and valid signature bases; removed again with the object.
#pragma once

#include <filesystem>
#include <string>

namespace qnd {

struct InstallSources {
    std::filesystem::path component;
    std::filesystem::path engine;
    std::filesystem::path updater;
};

class InstalledFolder {
  public:
    // Throws std::runtime_error when the folder cannot be made.
    explicit InstalledFolder(const InstallSources& sources);
    ~InstalledFolder();
    InstalledFolder(const InstalledFolder&) = delete;
    InstalledFolder& operator=(const InstalledFolder&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Component() const { return root_ / "QndEng.so"; }
    // Left on the disk for a look afterwards.
    void Keep() { keep_ = true; }

  private:
    std::filesystem::path root_;
    bool keep_ = false;
};

}  // namespace qnd
