// The connection properties the filter hosts offer, and the reads shared by the four filter-host
// interfaces: a read fills a fresh value and counts only when the host answers 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/host/Value.h"

namespace qnd {

namespace FilterProperty {
inline constexpr uint32_t kSession = 0;      // the session's identifier
inline constexpr uint32_t kUser = 1;         // the connection's user handle
inline constexpr uint32_t kHttpRequest = 2;  // the request object for scripts
inline constexpr uint32_t kSmtpEnvelope = 2;
inline constexpr uint32_t kSmtpMessage = 3;
inline constexpr uint32_t kHttpResponse = 4;
inline constexpr uint32_t kConnectionText = 102;  // carried by every log line of the session
inline constexpr uint32_t kSmtpReplyState = 106;  // our text joins a server reply only while 0
inline constexpr uint32_t kPop3Command = 200;
inline constexpr uint32_t kUrl = 201;
inline constexpr uint32_t kServerName = 203;
inline constexpr uint32_t kRequestHeader = 210;  // by header name
inline constexpr uint32_t kPop3Response = 300;
inline constexpr uint32_t kMessagePath = 301;
inline constexpr uint32_t kResponseHeaderBlock = 303;  // named by the empty text
inline constexpr uint32_t kResponseHeader = 304;       // by header name
inline constexpr uint32_t kRejectCode = 400;
inline constexpr uint32_t kReplyText = 401;
inline constexpr uint32_t kMessageProperty = 500;  // by property name
}  // namespace FilterProperty

// The GetProperty entry of any filter host: 0 when the property is present.
using FilterPropertyGetter = int32_t (*)(void* connection, uint32_t id, const char16_t* name,
                                         Value* value);

// The property's value; nothing when the host reports it absent.
std::optional<Value> ReadFilterProperty(FilterPropertyGetter get, void* connection, uint32_t id,
                                        const char16_t* name);
// The property's text form.
std::optional<std::u16string> ReadFilterText(FilterPropertyGetter get, void* connection,
                                             uint32_t id, const char16_t* name);

}  // namespace qnd
