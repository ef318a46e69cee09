/*
 * Answers the host's schema requests for the scan object. The three getters check that the first
 * argument is a session of their protocol, open its context and return a script object that holds
 * just the session's key. The Enabled accessor takes that key back out of the object and reads or
 * writes the flag through the session registry. Every path runs inside Guarded and ends in Succeed
 * or Fail, which set the request's status and return the same value.
 */
#include "scanner/scripting/ScanObjectAccessors.h"

#include <exception>
#include <optional>
#include <string_view>

#include "framework/host/Logging.h"
#include "framework/host/Schema.h"
#include "platform/TextConversion.h"
#include "scanner/ScanPlugin.h"
#include "scanner/scripting/ScanObjectSessions.h"
#include "scanner/scripting/ScriptClassCache.h"

namespace qnd {
namespace {

constexpr char16_t kObjectNotFound[] = u"Object not found";
constexpr char16_t kEngineUnavailable[] = u"scan interface is unavailable, cannot enable scanning";
constexpr char16_t kInvalidEnabledAccess[] =
    u"invalid access type for member Enabled of Quendal scan object";
constexpr char16_t kNoValueToWrite[] =
    u"no value to write to member Enabled of Quendal scan object";
constexpr char16_t kInvalidConversion[] = u"invalid type conversion";
constexpr char16_t kAccessorFailed[] = u"the Quendal scan object could not be reached";

uint32_t Succeed(SchemaEvaluationRequest& request) {
    request.status = kAccessorSuccess;
    return kAccessorSuccess;
}

// The message goes into the request as its error text, next to the failure status.
uint32_t Fail(SchemaEvaluationRequest& request, std::u16string_view message) {
    request.error.Assign(message);
    request.status = kAccessorFailure;
    return kAccessorFailure;
}

// What an answer raises becomes the request's failure.
template <class Answer>
uint32_t Guarded(SchemaEvaluationRequest* request, Answer answer) {
    try {
        return answer(*request);
    } catch (const std::exception& error) {
        // The exception's own text becomes the request's error; the fixed text below serves for
        // exceptions that carry none.
        return Fail(*request, Utf8ToWide(error.what()));
    } catch (...) {
        return Fail(*request, kAccessorFailed);
    }
}

uint32_t SessionTypeId(ScanProtocol protocol) {
    switch (protocol) {
        case ScanProtocol::Http:
            return GetHTTPSessionTypeId();
        case ScanProtocol::Smtp:
            return GetSMTPSessionTypeId();
        case ScanProtocol::Pop3:
            return GetPOP3ProxySessionTypeId();
    }
    // Reached by a protocol value the switch does not list; IsSessionObject then refuses every
    // value.
    return ValueType::kEmpty;
}

// Only a session object of the protocol names a session; any other value would register a
// context no session ends.
bool IsSessionObject(const Value& value, ScanProtocol protocol) {
    const uint32_t typeId = SessionTypeId(protocol);
    // The type id is kEmpty until the schema knows the session class. Without the first test an
    // empty value would match it and pass as a session.
    return typeId != ValueType::kEmpty && value.Tag() == typeId;
}

uint32_t AnswerScanObject(SchemaEvaluationRequest& request, ScanProtocol protocol) {
    if (request.arguments.Empty() || !IsSessionObject(request.arguments[0], protocol)) {
        return Fail(request, kObjectNotFound);
    }
    const std::optional<uint32_t> key = OpenScanObjectSession(protocol, request.arguments[0]);
    if (!key) {
        return Fail(request, kObjectNotFound);
    }
    // The key is all that the object keeps of the session, so each later access looks the context
    // up again.
    request.result = ScanObjectValue(*key);
    return Succeed(request);
}

uint32_t ReadEnabled(SchemaEvaluationRequest& request, uint32_t key) {
    const std::optional<ScanObjectFlags> flags = ReadScanObjectFlags(key);
    if (!flags) {
        return Fail(request, kObjectNotFound);
    }
    // A result the host handed over already typed otherwise cannot become a bool.
    request.result.ChangeType(ValueType::kBool);
    request.result = Value::Bool(flags->scanEnabled);
    return Succeed(request);
}

uint32_t WriteEnabled(SchemaEvaluationRequest& request, uint32_t key) {
    const std::optional<ScanObjectFlags> flags = ReadScanObjectFlags(key);
    if (!flags) {
        return Fail(request, kObjectNotFound);
    }
    // Refuses every write while the engine is not ready, one that sets the flag to false included.
    if (!flags->engineReady) {
        return Fail(request, kEngineUnavailable);
    }
    // Argument 0 is the scan object and argument 1 the new value, so a write needs both.
    if (request.arguments.Size() < 2) {
        return Fail(request, kNoValueToWrite);
    }
    // The conversion can come back null or with another type; both are refused before the value is
    // read as a bool.
    const Value* const converted = Schema::ConvertValue(&request.arguments[1], ValueType::kBool);
    if (converted == nullptr || converted->Tag() != ValueType::kBool) {
        return Fail(request, kInvalidConversion);
    }
    const bool enabled = converted->AsBool();
    // A second lookup by key: the session may have ended since its flags were read, so this can
    // fail although the first lookup succeeded.
    if (!SetScanObjectEnabled(key, enabled)) {
        return Fail(request, kObjectNotFound);
    }
    ScanPlugin::Instance().Log(kLogTrace, u"Enabled flag set in schema to %u", enabled ? 1u : 0u);
    return Succeed(request);
}

// The object's type id is itself kEmpty while its class is unknown, hence the separate test that
// keeps an empty value from matching.
uint32_t AnswerEnabled(SchemaEvaluationRequest& request) {
    // Only a scan object names a session; any other value is not ours to read.
    if (request.arguments.Empty() || request.arguments[0].Tag() != GetScanObjectTypeId() ||
        request.arguments[0].Tag() == ValueType::kEmpty) {
        return Fail(request, kObjectNotFound);
    }
    // The word that ScanObjectValue stored in the object.
    const uint32_t key = request.arguments[0].AsUInt32();
    switch (request.access) {
        case kMemberRead:
            return ReadEnabled(request, key);
        case kMemberWrite:
            return WriteEnabled(request, key);
        default:
            return Fail(request, kInvalidEnabledAccess);
    }
}

}  // namespace

// The three getters differ only in the protocol, which decides the session class accepted and the
// kind of context opened.
uint32_t QND_HOSTCALL GetHttpScanObjectCallback(SchemaEvaluationRequest* request) {
    return Guarded(request, [](auto& r) { return AnswerScanObject(r, ScanProtocol::Http); });
}

uint32_t QND_HOSTCALL GetSmtpScanObjectCallback(SchemaEvaluationRequest* request) {
    return Guarded(request, [](auto& r) { return AnswerScanObject(r, ScanProtocol::Smtp); });
}

uint32_t QND_HOSTCALL GetPop3ScanObjectCallback(SchemaEvaluationRequest* request) {
    return Guarded(request, [](auto& r) { return AnswerScanObject(r, ScanProtocol::Pop3); });
}

// Serves reads as well as writes; the request's access field decides which.
uint32_t QND_HOSTCALL SetScanEnabledCallback(SchemaEvaluationRequest* request) {
    return Guarded(request, AnswerEnabled);
}

// AnswerEnabled relies on both parts of the word: key 7 gives a value tagged with the scan
// object's type id that reads back as 7.
Value ScanObjectValue(uint32_t sessionKey) {
    Value object = Value::Word(GetScanObjectTypeId(), sessionKey);
    object.SetClassSlot(GetScanObjectClass());
    object.SetName(u"Quendal");
    return object;
}

}  // namespace qnd
