// What every filter's host callbacks share: nothing escapes to the host, a failure is logged with
// the filter's name and answered by the context (the host passes the part on unless the context
// holds traffic it must deal with first); and continuations run only while their ticket is still
// waiting.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>

#include "framework/host/FilterDescriptors.h"
#include "framework/host/Value.h"
#include "scanner/FilterAnswer.h"
#include "scanner/ScanContinuations.h"
#include "scanner/ScanPlugin.h"

namespace qnd {

// The failure answer of a step that holds nothing the host could pass on out of order.
inline constexpr auto kPassAfterFailure = [](auto&) { return FilterAnswer::Pass; };

// What the failure answer gives; Hold when dealing with the failure raised as well, so that no
// part goes on out of order.
template <typename Context, typename OnFailure>
FilterAnswer AnswerAfterFailure(Context& context, const char16_t* filterName, OnFailure onFailure) {
    try {
        return onFailure(context);
    } catch (...) {
        context.Log(kLogError, u"Exception in the %s filter while giving up", filterName);
    }
    return FilterAnswer::Hold;
}

// The step's answer to the host; Pass without a context. When the step raised, the failure is
// logged and onFailure (context) -> answer decides.
template <typename Context, typename Step, typename OnFailure>
uint8_t GuardedFilterStep(Context* context, const char16_t* filterName, Step step,
                          OnFailure onFailure) {
    if (context == nullptr) {
        return ToHost(FilterAnswer::Pass);
    }
    try {
        return ToHost(step(*context));
    } catch (const std::exception& error) {
        context->Log(kLogError, u"Exception in the %s filter: %S", filterName, error.what());
    } catch (...) {
        context->Log(kLogError, u"Exception in the %s filter", filterName);
    }
    return ToHost(AnswerAfterFailure(*context, filterName, onFailure));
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

// Runs the continuation waiting under the ticket, if it still is. A step that raises is answered
// by the context's AnswerFailedStep (connection), which gives up what it holds; a context that
// held nothing is reset.
template <typename Context, typename Step>
void ContinueWaiting(uint32_t ticket, const char16_t* filterName, FilterConnection connection,
                     Step step) {
    std::optional<ScanContinuation> continuation = ScanContinuations::Take(ticket);
    if (!continuation) {
        return;
    }
    auto& context = static_cast<Context&>(*continuation->Context.Get());
    try {
        step(context, *continuation);
        return;
    } catch (const std::exception& error) {
        context.Log(kLogError, u"Exception in a continuation of the %s filter: %S", filterName,
                    error.what());
    } catch (...) {
        context.Log(kLogError, u"Exception in a continuation of the %s filter", filterName);
    }
    const FilterAnswer answer = AnswerAfterFailure(
        context, filterName,
        [connection](Context& held) { return held.AnswerFailedStep(connection); });
    if (answer == FilterAnswer::Pass) {
        context.Reset();
    }
}

}  // namespace qnd
