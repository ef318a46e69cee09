// The module whose resources and windows are current on this thread. A host entry point that
// reaches resources makes its own module current for the call and restores the previous one.
#pragma once

namespace qnd {

// One per component library; its address names the module.
struct ModuleState {
    const char* componentName;
};

// The module current on this thread, or null outside every guarded call.
const ModuleState* CurrentModuleState();

class ModuleStateGuard {
  public:
    explicit ModuleStateGuard(const ModuleState& module);
    ~ModuleStateGuard();
    ModuleStateGuard(const ModuleStateGuard&) = delete;
    ModuleStateGuard& operator=(const ModuleStateGuard&) = delete;

  private:
    const ModuleState* previous_;
};

}  // namespace qnd
