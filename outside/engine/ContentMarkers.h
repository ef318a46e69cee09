// What the stand-in engine makes of scanned bytes (markers: StandInEngine.h).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qnd {

struct StandInThreat {
    uint32_t Type;
    uint32_t Level;
    std::u16string Name;
};

struct ContentVerdict {
    bool FailStart = false;
    bool LateEvents = false;
    std::vector<StandInThreat> Threats;
    int32_t Result = 0;
    std::chrono::milliseconds Delay{0};
};

ContentVerdict JudgeContent(std::string_view content);

}  // namespace qnd
