// The stand-in host: loads a component, hands it a function table (entries 1, 2 and 6 work, the
// others are only counted), keeps what it registers and publishes, offers interfaces and drives
// the descriptor callbacks. One host is active per process; fakes report to it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/host/ComponentDescriptor.h"
#include "framework/host/HostFunctionTable.h"
#include "outside/host/HostCallLog.h"
#include "outside/host/LoadedComponent.h"
#include "outside/host/OfferedInterfaceRecord.h"

namespace qnd {

class FakeInterface;

class FakeHost {
  public:
    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // The host in use by this process; null when there is none.
    static FakeHost* Active();

    // The table handed to the component; an entry left out is handed over empty.
    HostFunctionTable& Table() { return table_; }
    HostContext Context() const;
    // The status entries 2 and 6 answer with.
    void SetRegisterStatus(uint32_t status) { registerStatus_ = status; }
    void SetPublishStatus(uint32_t status) { publishStatus_ = status; }

    // Loads the component and calls its entry point with the table; returns its result. The
    // management console's components name their entry point "InitialiseGUI".
    uint32_t Load(const std::string& path, const char* initialiseName = "Initialise");
    LoadedComponent& Component() { return *component_; }
    // Unloads the component, as the host does once it has stopped it; its code is gone.
    void Unload();

    // The descriptor registered through entry 2, or null; the host keeps its pointer.
    const ComponentDescriptor* Descriptor() const { return descriptor_; }

    // The descriptor callbacks, each logged with the thread it is called on.
    uint32_t Ready();
    uint32_t Notify(uint32_t type, const void* record);
    uint32_t Offer(const OfferedInterfaceRecord& record);
    uint32_t Offer(FakeInterface& fake);
    // Offers an interface of that name whose entries are all missing.
    uint32_t OfferEmpty(const std::u16string& name, size_t entryCount);
    uint32_t Start();
    uint32_t Stop();
    // Asks for communications with a request record carrying the identifier.
    uint32_t RequestCommunications(const std::u16string& identifier);

    // Copies of the records published through entry 6, in order.
    const std::vector<std::vector<unsigned char>>& Published() const { return published_; }

    HostCallLog& Log() { return log_; }

    // A fault of the component that a fake notices (a handle it never released, say) goes to
    // the handler; without a host or a handler the process stops with the message.
    using FaultHandler = std::function<void(const std::string& fault)>;
    void SetFaultHandler(FaultHandler handler) { faultHandler_ = std::move(handler); }
    static void ReportFault(const std::string& fault);

  private:
    static void* QND_HOSTCALL Reallocate(void* memory, uint32_t bytes);
    static uint32_t QND_HOSTCALL RegisterComponent(HostContext context,
                                                   ComponentDescriptor* descriptor);
    static uint32_t QND_HOSTCALL PublishInterface(const HostRequestRecord* request,
                                                  const InterfaceDescriptorHead* record,
                                                  uint32_t reserved);

    const ComponentDescriptor& RegisteredDescriptor() const;

    HostFunctionTable table_{};
    uint32_t registerStatus_ = 0;
    uint32_t publishStatus_ = 0;
    std::unique_ptr<LoadedComponent> component_;
    const ComponentDescriptor* descriptor_ = nullptr;
    std::vector<std::vector<unsigned char>> published_;
    HostCallLog log_;
    FaultHandler faultHandler_;
};

}  // namespace qnd
