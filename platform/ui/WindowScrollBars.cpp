#include "platform/ui/WindowScrollBars.h"

#include <algorithm>

#include "platform/ui/WindowFrameState.h"
#include "platform/ui/WindowSystemMetrics.h"

namespace qnd {
namespace {

constexpr int kSmallestThumb = 8;

struct BarTarget {
    WindowHandle window;
    int bar;
};

// Where calls for the window's bar go: its control's bar when one stands for it.
BarTarget Resolve(WindowHandle window, int bar) {
    if (bar == SB_HORZ || bar == SB_VERT) {
        if (const WindowHandle control = GetScrollBarControl(window, bar)) {
            return {control, SB_CTL};
        }
    }
    return {window, bar};
}

bool IsBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT || bar == SB_CTL;
}

int LimitOf(const ScrollInfo& info) {
    const int page = static_cast<int>(std::min<uint32_t>(info.page, 0x7FFFFFFF));
    return std::max(info.min, info.max - std::max(page - 1, 0));
}

void Clamp(ScrollInfo& info) {
    const long long span = static_cast<long long>(info.max) - info.min + 1;
    info.page = static_cast<uint32_t>(std::clamp<long long>(info.page, 0, std::max(0LL, span)));
    info.pos = std::clamp(info.pos, info.min, LimitOf(info));
}

uint32_t StyleOf(int bar) {
    return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

// The bars a SB_BOTH-style argument names.
std::vector<int> BarsOf(int bar) {
    if (bar == SB_BOTH) {
        return {SB_HORZ, SB_VERT};
    }
    if (bar == SB_HORZ || bar == SB_VERT) {
        return {bar};
    }
    return {};
}

// The thumb's start and length along a track between two square arrows.
std::pair<int, int> ThumbSpan(const ScrollInfo& info, int length, int arrow) {
    const int free = length - 2 * arrow;
    const long long range = static_cast<long long>(info.max) - info.min + 1;
    const long long scrollable = LimitOf(info) - info.min;
    if (free <= 0 || scrollable <= 0) {
        return {0, 0};
    }
    const long long proportional = info.page == 0 ? arrow : free * info.page / range;
    const int thumb =
        static_cast<int>(std::clamp<long long>(proportional, std::min(kSmallestThumb, free), free));
    const long long start = arrow + (free - thumb) * (info.pos - info.min) / scrollable;
    return {static_cast<int>(start), thumb};
}

}  // namespace

ScrollInfo GetScrollInfo(WindowHandle window, int bar) {
    const BarTarget target = Resolve(window, bar);
    return IsBar(target.bar) ? ReadWindowFrame(target.window).bars[target.bar].info : ScrollInfo{};
}

bool SetScrollInfo(WindowHandle window, int bar, uint32_t mask, const ScrollInfo& info) {
    const BarTarget target = Resolve(window, bar);
    if (!IsBar(target.bar) || !IsWindow(target.window)) {
        return false;
    }
    if ((mask & SIF_PAGE) != 0 && ReadWindowFrame(target.window).refusesScrollPages) {
        return false;
    }
    return ChangeWindowFrame(target.window, [&](WindowFrameState& state) {
        ScrollInfo& kept = state.bars[target.bar].info;
        if ((mask & SIF_RANGE) != 0) {
            kept.min = info.min;
            kept.max = info.max;
        }
        if ((mask & SIF_PAGE) != 0) {
            kept.page = info.page;
        }
        if ((mask & SIF_POS) != 0) {
            kept.pos = info.pos;
        }
        Clamp(kept);
    });
}

bool SetScrollRange(WindowHandle window, int bar, int min, int max) {
    return SetScrollInfo(window, bar, SIF_RANGE, {min, max, 0, 0});
}

int SetScrollPos(WindowHandle window, int bar, int pos) {
    const int previous = GetScrollPos(window, bar);
    SetScrollInfo(window, bar, SIF_POS, {0, 0, 0, pos});
    return previous;
}

int GetScrollPos(WindowHandle window, int bar) {
    return GetScrollInfo(window, bar).pos;
}

int GetScrollLimit(WindowHandle window, int bar) {
    return LimitOf(GetScrollInfo(window, bar));
}

void ShowScrollBar(WindowHandle window, int bar, bool show) {
    uint32_t styles = 0;
    for (const int each : BarsOf(bar)) {
        styles |= StyleOf(each);
    }
    ChangeWindowFrame(window, [styles, show](WindowFrameState& state) {
        state.styles.style = show ? state.styles.style | styles : state.styles.style & ~styles;
    });
}

void EnableScrollBar(WindowHandle window, int bar, bool enabled) {
    ChangeWindowFrame(window, [bar, enabled](WindowFrameState& state) {
        for (const int each : bar == SB_CTL ? std::vector<int>{SB_CTL} : BarsOf(bar)) {
            state.bars[each].enabled = enabled;
        }
    });
}

void SetScrollBarControl(WindowHandle window, int bar, WindowHandle control) {
    if (bar != SB_HORZ && bar != SB_VERT) {
        return;
    }
    ChangeWindowFrame(
        window, [bar, control](WindowFrameState& state) { state.bars[bar].control = control; });
}

WindowHandle GetScrollBarControl(WindowHandle window, int bar) {
    if (bar != SB_HORZ && bar != SB_VERT) {
        return 0;
    }
    const WindowHandle control = ReadWindowFrame(window).bars[bar].control;
    return IsWindow(control) ? control : 0;
}

void SwitchScrollBar(WindowHandle window, int bar, bool on) {
    for (const int each : BarsOf(bar)) {
        if (const WindowHandle control = GetScrollBarControl(window, each)) {
            EnableWindow(control, on);
        } else {
            ShowScrollBar(window, each, on);
        }
    }
}

void RefuseScrollPages(WindowHandle window, bool refuse) {
    ChangeWindowFrame(window,
                      [refuse](WindowFrameState& state) { state.refusesScrollPages = refuse; });
}

WindowRect ClientArea(WindowHandle window) {
    const WindowFrameState state = ReadWindowFrame(window);
    WindowRect frame;
    AdjustWindowRectEx(frame, state.styles.style, state.styles.extended);
    const WindowSize client = ClientSizeOf(state);
    return {-frame.left, -frame.top, -frame.left + client.width, -frame.top + client.height};
}

std::vector<ScrollBarArea> ShownScrollBarAreas(WindowHandle window) {
    const WindowFrameState state = ReadWindowFrame(window);
    const WindowRect client = ClientArea(window);
    const int width = GetSystemMetrics(SM_CXVSCROLL);
    const int height = GetSystemMetrics(SM_CYHSCROLL);
    std::vector<ScrollBarArea> areas;
    const auto thumbOf = [&state](int bar, int length, int arrow) {
        const ScrollBarState& kept = state.bars[bar];
        return kept.enabled ? ThumbSpan(kept.info, length, arrow) : std::pair<int, int>{0, 0};
    };
    if ((state.styles.style & WS_VSCROLL) != 0) {
        ScrollBarArea area{
            true, {client.right, client.top, client.right + width, client.bottom}, {}};
        const auto [start, length] = thumbOf(SB_VERT, area.track.Height(), width);
        if (length > 0) {
            area.thumb = {area.track.left, client.top + start, area.track.right,
                          client.top + start + length};
        }
        areas.push_back(area);
    }
    if ((state.styles.style & WS_HSCROLL) != 0) {
        ScrollBarArea area{
            false, {client.left, client.bottom, client.right, client.bottom + height}, {}};
        const auto [start, length] = thumbOf(SB_HORZ, area.track.Width(), height);
        if (length > 0) {
            area.thumb = {client.left + start, area.track.top, client.left + start + length,
                          area.track.bottom};
        }
        areas.push_back(area);
    }
    return areas;
}

}  // namespace qnd
