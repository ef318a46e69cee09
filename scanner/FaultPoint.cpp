#include "scanner/FaultPoint.h"

namespace qnd {
namespace {

// Set once while the library loads, before any other thread runs in it.
FaultPointCheck armedCheck = nullptr;

}  // namespace

void RaiseAtFaultPoint(std::string_view name) {
    if (armedCheck != nullptr) {
        armedCheck(name);
    }
}

void ArmFaultPoints(FaultPointCheck check) {
    armedCheck = check;
}

}  // namespace qnd
