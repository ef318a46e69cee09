/*
 * Keeps one current module pointer per thread; nested guards must end in reverse order, as each
 * restores what it replaced.
 */
#include "framework/host/ModuleState.h"

namespace qnd {
namespace {

thread_local const ModuleState* current = nullptr;

}  // namespace

const ModuleState* CurrentModuleState() {
    return current;
}

ModuleStateGuard::ModuleStateGuard(const ModuleState& module) : previous_(current) {
    current = &module;
}

ModuleStateGuard::~ModuleStateGuard() {
    current = previous_;
}

}  // namespace qnd
