/*
 * Builds a temporary installation and points the key file variable into it, then deletes the tree
 * unless Keep was called. root_ has to be set before the copying starts, because Component() is
 * derived from it.
 */
#include "outside/host/cli/InstalledFolder.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "outside/engine/StandInEngine.h"

namespace qnd {
namespace fs = std::filesystem;

InstalledFolder::InstalledFolder(const InstallSources& sources) {
    // mkdtemp overwrites the X characters in place, so the string must be writable and holds the
    // real folder name only afterwards.
    std::string pattern = (fs::temp_directory_path() / "qnd-host-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a folder in " + fs::temp_directory_path().string());
    }
    root_ = pattern;
    fs::create_directories(root_ / "Bin");
    fs::create_directories(root_ / "Bases");
    fs::copy_file(sources.component, Component());
    fs::copy_file(sources.engine, root_ / "Bin" / "qnde8.so");
    fs::copy_file(sources.updater, root_ / "Bin" / "Marnikit.so");
    std::ofstream(root_ / "Bases" / kStandInSignatureFileName, std::ios::binary)
        << "QND-STANDIN-BASES\ncount 1000\ndate 2024-05-06 07:08:09\n";
    // The protected settings' key stays inside the folder.
    setenv("QND_PROTECTION_KEY_FILE", (root_ / "protection.key").c_str(), 1);
}

InstalledFolder::~InstalledFolder() {
    if (!keep_) {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code error;
        fs::remove_all(root_, error);
    }
}

}  // namespace qnd
