// What every filter's host callbacks share: nothing escapes to the host, a failure is logged and
// the host passes the part on; a continuation runs only while its entry still waits.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>

#include "framework/host/Logging.h"
#include "scanner/ScanContinuations.h"

namespace qnd {

inline constexpr uint8_t kFilterPass = 1;

// The step's answer, or pass when there is no context or the step raised.
template <typename Context, typename Step>
uint8_t GuardedFilterStep(Context* context, const char16_t* filterName, Step step) {
    if (context == nullptr) {
        return kFilterPass;
    }
    try {
        return step(*context) ? 1 : 0;
    } catch (const std::exception& error) {
        context->Log(kLogError, u"Exception in the %s filter: %S", filterName, error.what());
    } catch (...) {
        context->Log(kLogError, u"Exception in the %s filter", filterName);
    }
    return kFilterPass;
}

// Runs the continuation waiting under the ticket, if it still is; a failure resets the context.
template <typename Context, typename Step>
void ContinueWaiting(uint32_t ticket, const char16_t* filterName, Step step) {
    std::optional<ScanContinuation> continuation = ScanContinuations::Take(ticket);
    if (!continuation) {
        return;
    }
    auto& context = static_cast<Context&>(*continuation->Context.Get());
    try {
        step(context, *continuation);
    } catch (const std::exception& error) {
        context.Log(kLogError, u"Exception in a continuation of the %s filter: %S", filterName,
                    error.what());
        context.Reset();
    } catch (...) {
        context.Log(kLogError, u"Exception in a continuation of the %s filter", filterName);
        context.Reset();
    }
}

}  // namespace qnd
