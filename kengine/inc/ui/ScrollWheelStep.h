#pragma once
// One wheel notch moves a scroll bar by one line: toward the end for a
// negative delta (the wheel turned toward the user), toward the start for a
// positive one, kept within 0 and the bar's range. Shared by the lists and
// windows whose wheel scrolls their bar.
#include <algorithm>
#include <cstdint>

template <class ScrollBar>
void StepScrollBarByWheel(ScrollBar& bar, int32_t delta) {
    if (delta == 0) return;
    const int32_t position = bar.GetPosition();
    if (delta < 0)
        bar.SetPosition(std::min(position + 1, bar.m_nRange));
    else
        bar.SetPosition(std::max(position - 1, 0));
}
