/*
 * Places a scroll bar's thumb from its position, and turns pixels back into parts and positions.
 * Both directions use the same travel, the pixels over which the thumb's start can move.
 */
#include "platform/sdl/ScrollBarLayout.h"

#include <algorithm>

namespace sdl {

namespace {

int travelOf(int length)
{
    return length - 2 * ScrollBarLayout::button - ScrollBarLayout::thumb;
}

}  // namespace

ScrollBarLayout::ScrollBarLayout(int length, const win32::ScrollState& state) : length_(length), state_(state)
{
    const int travel = travelOf(length);
    const int range = state.maximum - state.minimum;
    if (travel <= 0)
        return;
    const long long along = range > 0 ? static_cast<long long>(state.position - state.minimum) * travel / range : 0;
    thumbStart_ = button + static_cast<int>(along);
}

ScrollBarLayout::Part ScrollBarLayout::partAt(int along) const
{
    if (along < 0 || along >= length_)
        return Part::None;
    // The buttons are tested before the thumb, so they still answer on a bar too short for one.
    if (along < button)
        return Part::LineUp;
    if (along >= length_ - button)
        return Part::LineDown;
    if (thumbStart_ < 0)
        return Part::None;
    if (along < thumbStart_)
        return Part::PageUp;
    return along < thumbStart_ + thumb ? Part::Thumb : Part::PageDown;
}

int ScrollBarLayout::positionAt(int along) const
{
    const int travel = travelOf(length_);
    if (travel <= 0)
        return state_.minimum;
    const int moved = std::clamp(along - button, 0, travel);
    const long long range = state_.maximum - state_.minimum;
    // Half the travel is added to round to the nearest position: with travel 100 and range 10, 26
    // pixels give (260 + 50) / 100 = 3.
    return state_.minimum + static_cast<int>((moved * range + travel / 2) / travel);
}

}  // namespace sdl
