/*
 * Copies the component, the engine and an optional updater into a temporary folder and writes the
 * bases beside them. A step that fails throws, with the system's reason when a copy fails.
 */
#include "outside/host/InstalledFolder.h"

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
    // Without an error code the source exists but is no regular file, so the reason is chosen
    // here: EISDIR for a directory, otherwise EINVAL.
    return std::strerror(fs::is_directory(source) ? EISDIR : EINVAL);
}

void Install(const char* what, const fs::path& source, const fs::path& target) {
    std::error_code error;
    // With no overwrite option copy_file fails on an existing target, so installing twice into one
    // folder throws.
    if (fs::is_regular_file(source, error) && fs::copy_file(source, target, error)) {
        return;
    }
    throw std::runtime_error("cannot install " + std::string(what) + " " + source.string() + ": " +
                             NotInstallableReason(source, error));
}

}  // namespace

void WriteStandInBases(const fs::path& folder, uint32_t signatureCount) {
    fs::create_directories(folder);
    const fs::path bases = folder / kStandInSignatureFileName;
    std::ofstream out(bases, std::ios::binary);
    out << StandInBasesText(signatureCount);
    // Closing flushes the buffer, so the check below also sees a write that fails only then.
    out.close();
    if (!out) {
        throw std::runtime_error("cannot write the signature bases in " + bases.string());
    }
}

InstalledFolder::InstalledFolder(const InstallSources& sources) : InstalledFolder("qnd-host-") {
    Install(sources);
    WriteBases(1000);
}

InstalledFolder::InstalledFolder(std::string_view prefix) : folder_(prefix) {
    // The environment belongs to the whole process: the folder constructed last sets the key file
    // for all.
    setenv("QND_PROTECTION_KEY_FILE", (Root() / "protection.key").c_str(), 1);
}

void InstalledFolder::Install(const InstallSources& sources) const {
    fs::create_directories(Root() / "Bin");
    // Qualified because the member Install hides the helper of the same name.
    qnd::Install("the component", sources.component, Component());
    qnd::Install("the engine", sources.engine, Engine());
    if (sources.updater) {
        qnd::Install("the updater", *sources.updater, Updater());
    }
}

}  // namespace qnd
