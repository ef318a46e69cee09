// The stand-in engine's signature file (format: StandInEngine.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "interfaces/engine/EngineInterface.h"

namespace qnd {

std::optional<EngineBasesInfo> ParseSignatureFile(std::string_view text);
// Reads the signature file of a native database folder; nothing when missing or malformed.
std::optional<EngineBasesInfo> ReadSignatureFile(const std::string& databaseFolder);

}  // namespace qnd
