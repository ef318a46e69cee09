// The system's metrics and settings that windows read: scroll-bar sizes and the wheel's lines
// per notch. Settable, so that a test or the host stand-in can play any system; safe from any
// thread.
#pragma once

#include <optional>

namespace qnd {

inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
// The wheel setting that asks for a page per notch.
inline constexpr int WHEEL_PAGESCROLL = -1;

// 0 for a metric the layer does not know. Defaults: 17 for both bar sizes.
int GetSystemMetrics(int index);
// Nothing for a metric the layer does not know.
void SetSystemMetric(int index, int value);

// The lines one wheel notch scrolls, 3 by default; nothing when the setting cannot be read.
std::optional<int> GetWheelScrollLinesSetting();
void SetWheelScrollLinesSetting(std::optional<int> lines);

}  // namespace qnd
