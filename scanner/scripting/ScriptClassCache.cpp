/*
 * Keeps one cache per script class name and offers its type id and class through a pair of
 * getters. Callers use the type ids to check or tag values and the classes to fill a value's class
 * slot.
 */
#include "scanner/scripting/ScriptClassCache.h"

#include "framework/host/SchemaClassCache.h"

namespace qnd {
namespace {

// With constinit the caches are initialized at compile time, so a getter called while other static
// objects are being built still finds its cache ready.
constinit SchemaClassCache cachedSMTPEnvelope(kSMTPEnvelopeClassName);
constinit SchemaClassCache cachedSMTPSession(kSMTPSessionClassName);
constinit SchemaClassCache cachedSMTPMessage(kSMTPMessageClassName);
constinit SchemaClassCache cachedPOP3ProxySession(kPOP3ProxySessionClassName);
constinit SchemaClassCache cachedScanObject(kScanObjectClassName);
constinit SchemaClassCache cachedHTTPSession(kHTTPSessionClassName);
constinit SchemaClassCache cachedHTTPRequestMessage(kHTTPRequestMessageClassName);
constinit SchemaClassCache cachedHTTPResponseMessage(kHTTPResponseMessageClassName);
constinit SchemaClassCache cachedScanResult(kScanResultClassName);

}  // namespace

// In each pair of getters both ask the same cache, so a type id and its class belong to the same
// name.
uint32_t GetSMTPEnvelopeTypeId() {
    return cachedSMTPEnvelope.TypeId();
}
SchemaClass GetSMTPEnvelopeClass() {
    return cachedSMTPEnvelope.Class();
}
uint32_t GetSMTPSessionTypeId() {
    return cachedSMTPSession.TypeId();
}
SchemaClass GetSMTPSessionClass() {
    return cachedSMTPSession.Class();
}
uint32_t GetSMTPMessageTypeId() {
    return cachedSMTPMessage.TypeId();
}
SchemaClass GetSMTPMessageClass() {
    return cachedSMTPMessage.Class();
}
uint32_t GetPOP3ProxySessionTypeId() {
    return cachedPOP3ProxySession.TypeId();
}
SchemaClass GetPOP3ProxySessionClass() {
    return cachedPOP3ProxySession.Class();
}
// Can be kEmpty, so code that compares a value's tag with it must rule out kEmpty separately, as
// AnswerEnabled does.
uint32_t GetScanObjectTypeId() {
    return cachedScanObject.TypeId();
}
SchemaClass GetScanObjectClass() {
    return cachedScanObject.Class();
}
uint32_t GetHTTPSessionTypeId() {
    return cachedHTTPSession.TypeId();
}
SchemaClass GetHTTPSessionClass() {
    return cachedHTTPSession.Class();
}
uint32_t GetHTTPRequestMessageTypeId() {
    return cachedHTTPRequestMessage.TypeId();
}
SchemaClass GetHTTPRequestMessageClass() {
    return cachedHTTPRequestMessage.Class();
}
uint32_t GetHTTPResponseMessageTypeId() {
    return cachedHTTPResponseMessage.TypeId();
}
SchemaClass GetHTTPResponseMessageClass() {
    return cachedHTTPResponseMessage.Class();
}
// ScanResultValue tags the record reference with this id and sets the class below as its slot.
uint32_t GetScanResultTypeId() {
    return cachedScanResult.TypeId();
}
SchemaClass GetScanResultClass() {
    return cachedScanResult.Class();
}

}  // namespace qnd
