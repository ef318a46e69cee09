#include "outside/host/RunningComponent.h"

#include <stdexcept>
#include <string>

namespace qnd {

RunningComponent::RunningComponent(const std::filesystem::path& component, const Setup& setup)
    : fakes_{&store,        &logging,        &scheduler,   &statistics,
             &notification, &communications, &permissions, &udb} {
    fakes_.insert(fakes_.end(), setup.filterHosts.begin(), setup.filterHosts.end());
    if (setup.faultHandler) {
        host.SetFaultHandler(setup.faultHandler);
    }
    if (setup.preset) {
        setup.preset(store);
    }
    if (host.Load(component.string()) != 0) {
        throw std::runtime_error("the component did not load: " + component.string());
    }
    for (FakeInterface* fake : fakes_) {
        host.Offer(*fake);
    }
    host.Start();
}

RunningComponent::~RunningComponent() {
    Stop();
}

void RunningComponent::Stop() {
    if (!stopped_) {
        stopped_ = true;
        host.Stop();
    }
}

void RunningComponent::ClearRecords() {
    host.Log().Clear();
    for (FakeInterface* fake : fakes_) {
        fake->ClearRecords();
    }
}

}  // namespace qnd
