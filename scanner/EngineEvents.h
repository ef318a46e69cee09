// The engine's event callback: scan events go to the scan that passed its context to the
// engine, the databases-changed event is handled here, and nothing the handling raises reaches
// the engine.
#pragma once

#include <array>
#include <cstdint>

#include "framework/host/CallingConvention.h"
#include "interfaces/engine/EngineInterface.h"

namespace qnd {

class ScanPlugin;

// The six event parameters, in order.
using EngineEventParameters = std::array<EngineEventParameter, 6>;

// Hands a scan event to the scan context behind the pointer and returns its answer.
using ScanEventRoute = uint32_t (*)(void* context, uint32_t code,
                                    const EngineEventParameters& parameters);

// Where scan events go: the scan context that started the scan, found by the pointer it passed
// to the engine. 0 when no context has that pointer.
uint32_t RouteScanEvent(void* context, uint32_t code, const EngineEventParameters& parameters);

// The callback handed to the engine's initialisation; runs on the engine's threads.
uint32_t QND_HOSTCALL EngineScanEventCallback(uint32_t code, EngineEventParameter parameter1,
                                              EngineEventParameter parameter2,
                                              EngineEventParameter parameter3,
                                              EngineEventParameter parameter4,
                                              EngineEventParameter parameter5,
                                              EngineEventParameter parameter6, void* context);

// The callback's work with the route given. Takes no lock itself; never throws.
uint32_t HandleEngineEvent(ScanPlugin& plugin, uint32_t code,
                           const EngineEventParameters& parameters, void* context,
                           ScanEventRoute route);

}  // namespace qnd
