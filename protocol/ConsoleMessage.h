// A message between the console and the engine: the code in its header, then the values.
#pragma once

#include "framework/host/MessageStream.h"
#include "protocol/ConsoleMessageCode.h"

namespace qnd {

inline MessageStream ConsoleMessage(ConsoleMessageCode code) {
    MessageStream stream;
    stream.SetMessageCode(code);
    return stream;
}

template <typename Values>
MessageStream ConsoleMessage(ConsoleMessageCode code, const Values& values) {
    MessageStream stream = ConsoleMessage(code);
    values.Write(stream);
    return stream;
}

}  // namespace qnd
