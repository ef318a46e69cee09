/*
 * Lays the installation out within the initialiser list, so that files and bases are on disk
 * before running is built from the component's path.
 */
#include "outside/host/InstalledComponent.h"

namespace qnd {
namespace {

std::filesystem::path Installed(const InstalledFolder& folder, const InstallSources& sources) {
    folder.Install(sources);
    folder.WriteBases(1234);
    return folder.Component();
}

}  // namespace

InstalledComponent::InstalledComponent(const Setup& setup)
    : folder_("qnd-installed-"), running(Installed(folder_, setup.sources), setup.run) {
    running.statistics.AssignCounterIds(100);
}

}  // namespace qnd
