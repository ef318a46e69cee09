/*
 * Plays the host towards one loaded component. Load hands over the function table, the component
 * calls back through it to register its descriptor, and the driving methods then call through that
 * descriptor. Table functions are static and reach their state through the one active host, so a
 * FakeHost must exist whenever the component may call. Driving calls made before registration or
 * after Unload throw std::logic_error.
 */
#include "outside/host/FakeHost.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "framework/host/HostText.h"
#include "framework/host/InterfaceDescriptor.h"
#include "outside/host/FakeInterface.h"

namespace qnd {
namespace {

// Set by the constructor and cleared by the destructor; the table functions dereference it without
// a check.
FakeHost* activeHost = nullptr;

// The largest record the host copies when one is published.
constexpr uint32_t kMaxPublishedBytes = 64 * 1024;

// The entries nobody uses are only counted.
void CountCall(int index) {
    FakeHost::Active()->Log().Record("Entry" + std::to_string(index));
}

// The index is a template argument because the entry receives nothing that names its slot. Each
// instantiation is a separate function with its own log name, so CountedUnused<4> records
// "Entry4".
template <int Index>
void QND_HOSTCALL CountedUnused() {
    CountCall(Index);
}

template <int Index>
uint32_t QND_HOSTCALL CountedOneValue(uint32_t) {
    CountCall(Index);
    return 0;
}

template <int Index>
uint32_t QND_HOSTCALL CountedTwoValues(uint32_t, uint32_t) {
    CountCall(Index);
    return 0;
}

}  // namespace

FakeHost::FakeHost() {
    // Checked before anything is assigned. A constructor that throws runs no destructor, so the
    // first host stays active.
    if (activeHost != nullptr) {
        throw std::logic_error("one stand-in host per process");
    }
    activeHost = this;
    table_.entry0 = CountedUnused<0>;
    table_.reallocate = Reallocate;
    table_.registerComponent = RegisterComponent;
    table_.entry3 = CountedOneValue<3>;
    table_.entry4 = CountedUnused<4>;
    table_.entry5 = CountedOneValue<5>;
    table_.publishInterface = PublishInterface;
    table_.entry7 = CountedTwoValues<7>;
    table_.entry8 = CountedOneValue<8>;
    table_.entry9 = CountedTwoValues<9>;
}

FakeHost::~FakeHost() {
    // The component goes first, while the host is still active, so code of it that runs during
    // release can still call the table.
    component_.reset();
    activeHost = nullptr;
}

FakeHost* FakeHost::Active() {
    return activeHost;
}

void FakeHost::ReportFault(const std::string& fault) {
    FakeHost* const host = Active();
    // When a handler is set, control returns to the reporting code once it is done; otherwise the
    // process aborts after printing.
    if (host != nullptr && host->faultHandler_) {
        host->faultHandler_(fault);
        return;
    }
    std::fprintf(stderr, "stand-in host: %s\n", fault.c_str());
    std::abort();
}

// The context is this host's own address, which lets RegisterComponent recognise it when the
// component hands it back.
HostContext FakeHost::Context() const {
    return reinterpret_cast<HostContext>(this);
}

uint32_t FakeHost::Load(const std::string& path, const char* initialiseName) {
    component_ = std::make_unique<LoadedComponent>(path, initialiseName);
    return component_->Initialise(&table_, Context());
}

void FakeHost::Unload() {
    // The descriptor belongs to the component, so the pointer is dropped before the component is
    // released.
    descriptor_ = nullptr;
    component_.reset();
}

const ComponentDescriptor& FakeHost::RegisteredDescriptor() const {
    if (descriptor_ == nullptr) {
        throw std::logic_error("no component registered");
    }
    return *descriptor_;
}

uint32_t FakeHost::Ready() {
    // Logged before the descriptor is looked up, so the entry appears even when the lookup throws.
    // The other driving methods keep the same order.
    log_.RecordIntoComponent("Ready");
    return RegisteredDescriptor().readyTest();
}

uint32_t FakeHost::Notify(uint32_t type, const void* record) {
    log_.RecordIntoComponent("Notification");
    return RegisteredDescriptor().notification(type, 0, record);
}

uint32_t FakeHost::Offer(const OfferedInterfaceRecord& record) {
    return Notify(kNotifyInterfaceOffered, record.Data());
}

uint32_t FakeHost::Offer(FakeInterface& fake) {
    return Offer(OfferedInterfaceRecord::For(fake));
}

uint32_t FakeHost::OfferEmpty(const std::u16string& name, size_t entryCount) {
    // The vector is value-initialised, so an entryCount of 3 offers three entries that are all 0.
    return Offer(OfferedInterfaceRecord(name, std::vector<uintptr_t>(entryCount)));
}

uint32_t FakeHost::Start() {
    log_.RecordIntoComponent("Start");
    return RegisteredDescriptor().start();
}

uint32_t FakeHost::Stop() {
    log_.RecordIntoComponent("Stop");
    return RegisteredDescriptor().stop();
}

uint32_t FakeHost::RequestCommunications(const std::u16string& identifier) {
    log_.RecordIntoComponent("CommunicationsRequest");
    // The request lives on this stack frame, so the component may use it only during the call.
    HostRequestRecord request{};
    WriteHostText(request.identifier, identifier.c_str());
    return RegisteredDescriptor().communicationsRequest(&request);
}

void* FakeHost::Reallocate(void* memory, uint32_t bytes) {
    Active()->log_.Record("Reallocate");
    // A null memory makes realloc allocate a new block, so this one entry serves for both
    // allocating and resizing.
    return std::realloc(memory, bytes);
}

uint32_t FakeHost::RegisterComponent(HostContext context, ComponentDescriptor* descriptor) {
    FakeHost* const host = Active();
    // A foreign context shows only in the log; the descriptor is kept either way, whatever status
    // is answered, and replaces an earlier one.
    host->log_.Record(context == host->Context() ? "RegisterComponent"
                                                 : "RegisterComponent with a foreign context");
    host->descriptor_ = descriptor;
    return host->registerStatus_;
}

uint32_t FakeHost::PublishInterface(const HostRequestRecord*, const InterfaceDescriptorHead* record,
                                    uint32_t) {
    FakeHost* const host = Active();
    // The length comes from the record itself and is capped: 100 copies 100 bytes, 70000 copies
    // 65536.
    const uint32_t size = std::min(RecordSizeField(record), kMaxPublishedBytes);
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    host->log_.Record("PublishInterface",
                      {HasInterfaceHead(record) ? InterfaceNameOf(record) : u""});
    // The copy is stored whatever publishStatus_ says, so a refused record can still be examined.
    host->published_.emplace_back(bytes, bytes + size);
    return host->publishStatus_;
}

}  // namespace qnd
