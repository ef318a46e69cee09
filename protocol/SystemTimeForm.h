// A date crosses the console link as its 16 bytes (eight little-endian 16-bit fields) in a
// raw-bytes value.
#pragma once

#include "framework/host/MessageStream.h"
#include "framework/util/SystemTime.h"

namespace qnd {

void WriteSystemTime(MessageStream& stream, const SystemTime& time);
SystemTime ReadSystemTime(MessageStream& stream);

}  // namespace qnd
