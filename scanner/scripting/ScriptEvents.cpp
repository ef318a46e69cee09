/*
 * Declares script events on two host object classes from constant tables, and raises the scan
 * result event with values read from a filter connection. The parameters are described twice: the
 * tables give each one's name and type, and the property lists near the end say which connection
 * property fills each place, so the two must be changed together. Declaring goes from object to
 * event to parameters and outcomes. Raising reads the properties in list order, appends the scan
 * result last and hands the list over under the event's name.
 */
#include "scanner/scripting/ScriptEvents.h"

#include <cstdint>
#include <optional>
#include <span>

#include "framework/host/EventCallRecord.h"
#include "framework/host/EventEnumeration.h"
#include "framework/host/EventManagement.h"
#include "framework/host/HTTPFilterHost.h"
#include "framework/host/SMTPFilterHost.h"
#include "framework/host/UserClass.h"
#include "scanner/scripting/ScriptClassCache.h"
#include "scanner/scripting/ScriptNames.h"

namespace qnd {
namespace {

constexpr char16_t kScanResultEventName[] = u"AVScanResult";

// String resource numbers. From 33 on the description comes before the display text, the reverse
// of the pairs above, so one cannot be worked out from the other by adding 1.
enum EventString : uint32_t {
    kScanResultEventDisplay = 7,
    kScanResultEventDescription = 8,
    kUserDisplay = 9,
    kUserDescription = 10,
    kSessionDisplay = 11,
    kSessionDescription = 12,
    kRequestDisplay = 13,
    kRequestDescription = 14,
    kResponseDisplay = 15,
    kResponseDescription = 16,
    kScanResultDisplay = 17,
    kScanResultDescription = 18,
    kQueryScanEventDisplay = 21,
    kQueryScanEventDescription = 22,
    kEnvelopeDescription = 33,
    kEnvelopeDisplay = 34,
    kMessageDescription = 35,
    kMessageDisplay = 36,
};

// The type identifier is held as a function because the tables are constexpr and the identifier is
// obtained by a call at run time; DeclareEvent makes that call as it adds the parameter.
struct ParameterDeclaration {
    const char16_t* name;
    uint32_t display;
    uint32_t description;
    uint32_t (*typeId)();
};

// The spans do not own their elements, so the arrays behind them must outlive the declaration.
// Those used here are constants at namespace scope.
struct EventDeclaration {
    const char16_t* name;
    uint32_t display;
    uint32_t description;
    uint32_t flags;
    std::span<const ParameterDeclaration> parameters;
    std::span<const char16_t* const> outcomes;
};

struct ObjectDeclaration {
    const char16_t* className;
    std::span<const EventDeclaration> events;
};

constexpr ParameterDeclaration kUser = {u"User", kUserDisplay, kUserDescription,
                                        GetUserClassTypeId};
constexpr ParameterDeclaration kScanResult = {u"ScanResult", kScanResultDisplay,
                                              kScanResultDescription, GetScanResultTypeId};

// The order is a contract with kHttpEventProperties, whose entries {1, 0, 2, 4} fill the first
// four places: property 1 becomes User, 0 Session, 2 Request and 4 Response. ScanResult stays last
// because RaiseScanResultEvent appends it after the properties.
constexpr ParameterDeclaration kHttpParameters[] = {
    kUser,
    {u"Session", kSessionDisplay, kSessionDescription, GetHTTPSessionTypeId},
    {u"Request", kRequestDisplay, kRequestDescription, GetHTTPRequestMessageTypeId},
    {u"Response", kResponseDisplay, kResponseDescription, GetHTTPResponseMessageTypeId},
    kScanResult,
};
// Here kSmtpEventProperties {1, 0, 2, 3} fills User, Session, Envelope and Message in the same
// way.
constexpr ParameterDeclaration kSmtpParameters[] = {
    kUser,
    {u"Session", kSessionDisplay, kSessionDescription, GetSMTPSessionTypeId},
    {u"Envelope", kEnvelopeDisplay, kEnvelopeDescription, GetSMTPEnvelopeTypeId},
    {u"Message", kMessageDisplay, kMessageDescription, GetSMTPMessageTypeId},
    kScanResult,
};

constexpr const char16_t* kHttpOutcomes[] = {u"Disconnect", u"Auth", u"Reject", u"Divert"};
constexpr const char16_t* kSmtpOutcomes[] = {u"Reject"};

// QueryScan shares the head of kHttpParameters: first(3) gives User, Session and Request, leaving
// out the response and the scan result. A parameter inserted before Request would push Request out
// of this event. QueryScan also has no outcomes.
constexpr EventDeclaration kWebProxyEvents[] = {
    {kScanResultEventName, kScanResultEventDisplay, kScanResultEventDescription, kEventFlagsNone,
     kHttpParameters, kHttpOutcomes},
    {u"QueryScan",
     kQueryScanEventDisplay,
     kQueryScanEventDescription,
     kEventFlagsQuery,
     std::span(kHttpParameters).first(3),
     {}},
};
constexpr EventDeclaration kSmtpServerEvents[] = {
    {kScanResultEventName, kScanResultEventDisplay, kScanResultEventDescription, kEventFlagsNone,
     kSmtpParameters, kSmtpOutcomes},
};

constexpr ObjectDeclaration kEventObjects[] = {
    {u"CWWWService", kWebProxyEvents},
    {u"HVSMTPServer", kSmtpServerEvents},
};

// The event is created first because parameters and outcomes are attached through its handle.
// Parameters are added in table order, which is the order the raised values follow.
void DeclareEvent(EventSourceHandle source, const EventDeclaration& declaration) {
    const LocalizedName name =
        ScriptName(declaration.name, declaration.display, declaration.description);
    const EventHandle event = EventManagement::CreateEvent(source, &name, declaration.flags);
    for (const ParameterDeclaration& parameter : declaration.parameters) {
        const LocalizedName parameterName =
            ScriptName(parameter.name, parameter.display, parameter.description);
        EventManagement::AddEventParameter(event, &parameterName, parameter.typeId());
    }
    for (const char16_t* outcome : declaration.outcomes) {
        EventManagement::AddEventOutcome(event, outcome);
    }
}

using PropertyReader = std::optional<Value> (*)(FilterConnection, uint32_t, const char16_t*);

// The connection's properties that precede the ScanResult object, in the event's order.
bool RaiseScanResultEvent(std::u16string_view sessionText, FilterConnection connection,
                          ScanResultRecord& record, PropertyReader read,
                          std::span<const uint32_t> properties) {
    ValueList parameters;
    for (const uint32_t property : properties) {
        const std::optional<Value> value = read(connection, property, nullptr);
        if (!value) {
            // Leaving here drops the values read so far, so the event is not raised with a short
            // list in which later values have moved up a place.
            return false;
        }
        parameters.Append(*value);
    }
    parameters.Append(ScanResultValue(record));
    RaiseScriptEvent(kScanResultEventName, sessionText, parameters);
    return true;
}

// User, session, request, response.
constexpr uint32_t kHttpEventProperties[] = {1, 0, 2, 4};
// User, session, envelope, message.
constexpr uint32_t kSmtpEventProperties[] = {1, 0, 2, 3};

}  // namespace

void DeclareScriptEvents() {
    for (const ObjectDeclaration& object : kEventObjects) {
        const EventSourceHandle source =
            EventEnumeration::GetEventSource(EventEnumeration::FindObjectClass(object.className));
        // Only this object's events are passed over. If HVSMTPServer has no source, CWWWService
        // still gets both of its events.
        if (source == 0) {
            continue;
        }
        for (const EventDeclaration& event : object.events) {
            DeclareEvent(source, event);
        }
    }
}

// Reader and property list must come from the same protocol, since the numbers differ in meaning:
// property 2 is the request for HTTP but the envelope for SMTP.
bool RaiseHTTPScanResultEvent(std::u16string_view sessionText, FilterConnection connection,
                              ScanResultRecord& record) {
    return RaiseScanResultEvent(sessionText, connection, record, HTTPFilterHost::ReadProperty,
                                kHttpEventProperties);
}

bool RaiseSMTPScanResultEvent(std::u16string_view sessionText, FilterConnection connection,
                              ScanResultRecord& record) {
    return RaiseScanResultEvent(sessionText, connection, record, SMTPFilterHost::ReadProperty,
                                kSmtpEventProperties);
}

}  // namespace qnd
