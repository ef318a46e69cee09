/*
 * Receives the engine's events and passes them on. Codes below kEngineScanEventLimit go to the
 * scan jobs with the context they came with, and a change of the bases makes the plugin read its
 * database information again. The callback only packs its six parameters; HandleEngineEvent
 * decides, and it takes the plugin and the route as arguments, so it is tied to neither.
 */
#include "scanner/EngineEvents.h"

#include "scanner/ScanJob.h"
#include "scanner/ScanPlugin.h"

namespace qnd {

uint32_t RouteScanEvent(void* context, uint32_t code, const EngineEventParameters& parameters) {
    return ScanJobs::Route(context, code, parameters);
}

uint32_t QND_HOSTCALL EngineScanEventCallback(uint32_t code, EngineEventParameter parameter1,
                                              EngineEventParameter parameter2,
                                              EngineEventParameter parameter3,
                                              EngineEventParameter parameter4,
                                              EngineEventParameter parameter5,
                                              EngineEventParameter parameter6, void* context) {
    return HandleEngineEvent(
        ScanPlugin::Instance(), code,
        {parameter1, parameter2, parameter3, parameter4, parameter5, parameter6}, context,
        RouteScanEvent);
}

uint32_t HandleEngineEvent(ScanPlugin& plugin, uint32_t code,
                           const EngineEventParameters& parameters, void* context,
                           ScanEventRoute route) {
    try {
        if (code < kEngineScanEventLimit) {
            // The route's answer goes back to the engine. A scan event without a context belongs
            // to no job and gets 0.
            return context != nullptr ? route(context, code, parameters) : 0;
        }
        if (code == kEngineEventBasesChanged) {
            plugin.ReadBasesInfo();
        }
    } catch (...) {
        try {
            plugin.Log(kLogError, u"Exception thrown in scan callback for event %u", code);
        } catch (...) {
            // Nothing may reach the engine, not even a failed log line.
        }
    }
    // Codes from the limit upwards end here, known or not. So does a scan event whose handler
    // threw, which therefore answers 0.
    return 0;
}

}  // namespace qnd
