// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes (unless kept), so that no way out of the command leaves it behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace qnd {

class TemporaryFolder {
  public:
    // The folder's name starts with the prefix. Throws std::runtime_error when it cannot be made.
    explicit TemporaryFolder(std::string_view prefix);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Left on the disk for a look afterwards.
    void Keep() { keep_ = true; }

  private:
    std::filesystem::path path_;
    bool keep_ = false;
};

}  // namespace qnd
