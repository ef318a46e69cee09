// A component library loaded as the host loads one: by path, with its entry points looked up.
#pragma once

#include <cstdint>
#include <string>

#include "framework/host/CallingConvention.h"
#include "framework/host/HostFunctionTable.h"

namespace qnd {

class LoadedComponent {
  public:
    using GetUuidExport = const char16_t*(QND_HOSTCALL*)();
    using UserControlLoadExport = uint32_t(QND_HOSTCALL*)();
    using InitialiseExport = uint32_t(QND_HOSTCALL*)(const HostFunctionTable* table,
                                                     HostContext context);

    // Throws std::runtime_error when the library or one of its entry points is missing.
    // The entry point is named "Initialise" for the service's components.
    explicit LoadedComponent(const std::string& path, const char* initialiseName = "Initialise");
    ~LoadedComponent();
    LoadedComponent(const LoadedComponent&) = delete;
    LoadedComponent& operator=(const LoadedComponent&) = delete;

    const char16_t* GetUuid() const { return getUuid_(); }
    uint32_t UserControlLoad() const { return userControlLoad_(); }
    uint32_t Initialise(const HostFunctionTable* table, HostContext context) const {
        return initialise_(table, context);
    }

  private:
    void* Symbol(const char* name) const;

    void* library_;
    GetUuidExport getUuid_;
    UserControlLoadExport userControlLoad_;
    InitialiseExport initialise_;
};

}  // namespace qnd
