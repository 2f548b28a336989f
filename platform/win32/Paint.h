// Drawing text lines into a window while it paints, through the context that
// beginPaint hands out: a stock font, a background mode, filled rectangles and
// text runs. Every font draws every character in one fixed cell, so what a window
// shows is the same on every machine; a real backend may draw the runs with
// host fonts of those metrics. A context used outside its paint does nothing; a
// paint of a window that had nothing invalid draws nothing (its area is empty).
#pragma once

#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

#include <string_view>

namespace win32 {

enum class StockFont { System, FixedPitch };
enum class BackgroundMode { Opaque, Transparent };

inline constexpr Size systemFontCell{7, 13};  // pixels per character
inline constexpr Size fixedFontCell{8, 16};

// Each returns what it replaces.
StockFont selectFont(DeviceContext context, StockFont font);
// The colour text runs are drawn in; black at the start of each paint.
Brush setTextColour(DeviceContext context, Brush ink);
// A one-pixel outline of the area, inside it.
bool frameRect(DeviceContext context, const Rect& area, Brush brush);
BackgroundMode setBackgroundMode(DeviceContext context, BackgroundMode mode);

// Width and height of the run in the current font; {0, 0} outside a paint.
Size measureText(DeviceContext context, std::string_view text);
bool fillRect(DeviceContext context, const Rect& area, Brush brush);
bool textOut(DeviceContext context, int x, int y, std::string_view text);

}  // namespace win32
