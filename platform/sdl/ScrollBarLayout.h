// The parts of a scroll bar along its length: an arrow button at each end, the
// track between them and the thumb on it at the bar's position. Drawing and
// clicking both ask here, so they agree.
#pragma once

#include "platform/win32/Window.h"

namespace sdl {

class ScrollBarLayout {
public:
    static constexpr int button = win32::scrollBarThickness;  // the arrow buttons are square
    static constexpr int thumb = win32::scrollBarThickness;

    enum class Part { None, LineUp, PageUp, Thumb, PageDown, LineDown };

    // length: pixels along the bar, arrow buttons included.
    ScrollBarLayout(int length, const win32::ScrollState& state);

    // Where the thumb starts along the bar; -1 when the bar is too short for one.
    int thumbStart() const { return thumbStart_; }
    Part partAt(int along) const;
    // The position that puts the thumb's start at along, within the bar's range.
    int positionAt(int along) const;

private:
    int length_;
    win32::ScrollState state_;
    int thumbStart_ = -1;
};

}  // namespace sdl
