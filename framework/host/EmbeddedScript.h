// Evaluates a configuration text with embedded script expressions through the host's schema: the
// named parameter values of a call record become the script's variables, and the result comes
// back as a value of the requested type. A text without "{{" is not evaluated: it is itself the
// result, converted to the type. Failures of the host (a missing schema included) raise
// CSchemaException with the host's message.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/host/EventCallRecord.h"
#include "framework/host/Schema.h"
#include "framework/host/Value.h"

namespace qnd {

// The result is expected empty: a plain text changes it to the string type, which raises
// "invalid type conversion" for a value of another type. True when the result was set.
bool ResolveEmbeddedScriptAsType(std::u16string_view text, const EventCallRecord& call,
                                 uint32_t type, Value& result);
bool ResolveEmbeddedScriptAsString(std::u16string_view text, const EventCallRecord& call,
                                   std::u16string& out);

// Like the above through a script runtime the caller keeps (null until the first call creates
// it). The runtime is compiled once, when it is created: later calls run that script whatever
// their text.
bool RunEmbeddedScriptAsType(std::u16string_view text, const EventCallRecord& call, uint32_t type,
                             Value& result, SchemaRuntime& runtime);
bool RunEmbeddedScriptAsString(std::u16string_view text, const EventCallRecord& call,
                               std::u16string& out, SchemaRuntime& runtime);

}  // namespace qnd
