// The window message codes the headless window layer and its windows share.
#pragma once

#include <cstdint>

namespace qnd {

inline constexpr uint32_t WM_CREATE = 0x0001;
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_MOUSEACTIVATE = 0x0021;
inline constexpr uint32_t WM_TIMER = 0x0113;
inline constexpr uint32_t WM_HSCROLL = 0x0114;
inline constexpr uint32_t WM_VSCROLL = 0x0115;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
inline constexpr uint32_t WM_MOUSELEAVE = 0x02A3;

inline constexpr uint32_t MK_SHIFT = 0x0004;
inline constexpr uint32_t MK_CONTROL = 0x0008;
inline constexpr intptr_t MA_ACTIVATE = 1;

// The point of a mouse message's second parameter: x in the low 16 bits, y in the high 16 bits,
// each signed.
inline intptr_t MakePointParameter(int x, int y) {
    return static_cast<intptr_t>(static_cast<uint16_t>(x) |
                                 static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16);
}
inline int PointX(intptr_t parameter) {
    return static_cast<int16_t>(parameter & 0xFFFF);
}
inline int PointY(intptr_t parameter) {
    return static_cast<int16_t>((parameter >> 16) & 0xFFFF);
}

}  // namespace qnd
