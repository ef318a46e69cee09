// The script classes the component uses, its own and the host's, each looked up on first use and
// then kept for the life of the module.
#pragma once

#include <cstdint>

#include "framework/host/Value.h"

namespace qnd {

inline constexpr char16_t kScanObjectClassName[] = u"Quendal.Class.Quendal";
inline constexpr char16_t kScanResultClassName[] = u"Quendal.Class.ScanResult";
inline constexpr char16_t kHTTPSessionClassName[] = u"Halvorn.Class.HTTPSession";
inline constexpr char16_t kHTTPRequestMessageClassName[] = u"Halvorn.Class.HTTPRequestMessage";
inline constexpr char16_t kHTTPResponseMessageClassName[] = u"Halvorn.Class.HTTPResponseMessage";
inline constexpr char16_t kSMTPSessionClassName[] = u"Halvorn.Class.SMTPSession";
inline constexpr char16_t kSMTPEnvelopeClassName[] = u"Halvorn.Class.SMTPEnvelope";
inline constexpr char16_t kSMTPMessageClassName[] = u"Halvorn.Class.SMTPMessage";
inline constexpr char16_t kPOP3ProxySessionClassName[] = u"Halvorn.Class.POP3ProxySession";

// Each type id is ValueType::kEmpty, and each class null, until the schema knows the class.
uint32_t GetSMTPEnvelopeTypeId();
SchemaClass GetSMTPEnvelopeClass();
uint32_t GetSMTPSessionTypeId();
SchemaClass GetSMTPSessionClass();
uint32_t GetSMTPMessageTypeId();
SchemaClass GetSMTPMessageClass();
uint32_t GetPOP3ProxySessionTypeId();
SchemaClass GetPOP3ProxySessionClass();
uint32_t GetScanObjectTypeId();
SchemaClass GetScanObjectClass();
uint32_t GetHTTPSessionTypeId();
SchemaClass GetHTTPSessionClass();
uint32_t GetHTTPRequestMessageTypeId();
SchemaClass GetHTTPRequestMessageClass();
uint32_t GetHTTPResponseMessageTypeId();
SchemaClass GetHTTPResponseMessageClass();
uint32_t GetScanResultTypeId();
SchemaClass GetScanResultClass();

}  // namespace qnd
