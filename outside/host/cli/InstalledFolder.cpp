/*
 * Builds the installation in a temporary folder: directories first, then the three libraries, the
 * signature bases and the environment variable for the key file. Any failed step throws, and the
 * already built folder_ member then removes what was made.
 */
#include "outside/host/cli/InstalledFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

#include "outside/engine/StandInEngine.h"

namespace qnd {
namespace fs = std::filesystem;
namespace {

std::string NotInstallableReason(const fs::path& source, const std::error_code& error) {
    if (error) {
        return error.message();
    }
    // No error code means the source was found but is not a regular file, so a reason is chosen
    // here: a directory gives EISDIR, anything else EINVAL.
    return std::strerror(fs::is_directory(source) ? EISDIR : EINVAL);
}

void Install(const char* what, const fs::path& source, const fs::path& target) {
    std::error_code error;
    if (fs::is_regular_file(source, error) && fs::copy_file(source, target, error)) {
        return;
    }
    throw std::runtime_error("cannot install " + std::string(what) + " " + source.string() + ": " +
                             NotInstallableReason(source, error));
}

}  // namespace

InstalledFolder::InstalledFolder(const InstallSources& sources) : folder_("qnd-host-") {
    // copy_file does not create directories, so these must exist before the installs.
    fs::create_directories(Root() / "Bin");
    fs::create_directories(Root() / "Bases");
    Install("the component", sources.component, Component());
    Install("the engine", sources.engine, Engine());
    Install("the updater", sources.updater, Updater());
    const fs::path bases = Root() / "Bases" / kStandInSignatureFileName;
    std::ofstream out(bases, std::ios::binary);
    out << "QND-STANDIN-BASES\ncount 1000\ndate 2024-05-06 07:08:09\n";
    // Closing flushes the buffer, so a full disk shows up in the check that follows.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the signature bases in " + bases.string());
    }
    // The protected settings' key stays inside the folder.
    setenv("QND_PROTECTION_KEY_FILE", (Root() / "protection.key").c_str(), 1);
}

}  // namespace qnd
