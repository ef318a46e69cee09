// What every filter's host callbacks share: nothing escapes to the host, a failure is logged with
// the filter's name and the host passes the part on; and continuations run only while their
// ticket is still waiting.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/Value.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanPlugin.h"

namespace qnd {

inline constexpr uint8_t kFilterPass = 1;

// The step's answer; kFilterPass without a context or when the step raised.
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

// Session start: the context of the session that property 0 names, with the host's text; null
// when the property cannot be read. Open gives the context, begin runs on it after.
template <typename ReadSession, typename Open, typename Begin>
FilterSession StartFilterSession(const char16_t* filterName, const char16_t* sessionText,
                                 ReadSession readSession, Open open, Begin begin) {
    try {
        const std::optional<Value> session = readSession();
        if (!session) {
            return nullptr;
        }
        auto* const context = open(*session);
        if (context != nullptr) {
            context->SessionText = sessionText != nullptr ? sessionText : u"";
            begin(*context);
        }
        return context;
    } catch (const std::exception& error) {
        ScanPlugin::Instance().Log(kLogError, u"Exception in the %s session start: %S", filterName,
                                   error.what());
    } catch (...) {
        ScanPlugin::Instance().Log(kLogError, u"Exception in the %s session start", filterName);
    }
    return nullptr;
}

inline void EndFilterSession(const char16_t* filterName, FilterSession session) {
    try {
        ScanPlugin::Instance().ReleaseScanContext(static_cast<ScanContext*>(session));
    } catch (...) {
        ScanPlugin::Instance().Log(kLogError, u"Exception in the %s session end", filterName);
    }
}

// Runs the continuation waiting under the ticket, if it still is; a step that raises leaves its
// context reset.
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
