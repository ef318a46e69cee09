#include "platform/ui/WindowSystemMetrics.h"

#include <atomic>

namespace qnd {
namespace {

constexpr int kDefaultBarSize = 17;
constexpr int kDefaultWheelLines = 3;
// Stands for a setting that cannot be read.
constexpr int kUnreadable = 0x7FFFFFFF;

std::atomic<int> verticalBarWidth{kDefaultBarSize};
std::atomic<int> horizontalBarHeight{kDefaultBarSize};
std::atomic<int> wheelLines{kDefaultWheelLines};

std::atomic<int>* Metric(int index) {
    switch (index) {
        case SM_CXVSCROLL:
            return &verticalBarWidth;
        case SM_CYHSCROLL:
            return &horizontalBarHeight;
        default:
            return nullptr;
    }
}

}  // namespace

int GetSystemMetrics(int index) {
    const std::atomic<int>* metric = Metric(index);
    return metric == nullptr ? 0 : metric->load();
}

void SetSystemMetric(int index, int value) {
    if (std::atomic<int>* metric = Metric(index)) {
        metric->store(value);
    }
}

std::optional<int> GetWheelScrollLinesSetting() {
    const int lines = wheelLines.load();
    return lines == kUnreadable ? std::nullopt : std::optional<int>(lines);
}

void SetWheelScrollLinesSetting(std::optional<int> lines) {
    wheelLines.store(lines.value_or(kUnreadable));
}

}  // namespace qnd
