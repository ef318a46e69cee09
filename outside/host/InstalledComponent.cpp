#include "outside/host/InstalledComponent.h"

#include <stdexcept>

namespace qnd {

InstalledComponent::InstalledComponent(const Setup& setup)
    : folder_("qnd-installed-"), fakes_{&store,        &logging,        &scheduler,   &statistics,
                                        &notification, &communications, &permissions, &udb} {
    fakes_.insert(fakes_.end(), setup.filterHosts.begin(), setup.filterHosts.end());
    if (setup.preset) {
        setup.preset(store);
    }
    folder_.Install(setup.sources);
    folder_.WriteBases(1234);
    if (host.Load(folder_.Component().string()) != 0) {
        throw std::runtime_error("the component did not load: " + folder_.Component().string());
    }
    for (FakeInterface* fake : fakes_) {
        host.Offer(*fake);
    }
    host.Start();
    statistics.AssignCounterIds(100);
}

InstalledComponent::~InstalledComponent() {
    host.Stop();
}

void InstalledComponent::ClearRecords() {
    host.Log().Clear();
    for (FakeInterface* fake : fakes_) {
        fake->ClearRecords();
    }
}

}  // namespace qnd
