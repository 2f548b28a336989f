/*
 * Turns a scroll bar request into a new position, using the old one for line and page steps only.
 */
#include "editor/controls/wsScrollSteps.h"

namespace
{
constexpr int kVLine = 1;
constexpr int kHLine = 10;
constexpr int kPage = 100;
constexpr int kThumbDivisor = 10; // bars of 0..10000 for positions of 0..1000
} // namespace

std::optional<int> wsScrollSteps::apply(int position, win32::WParam request, bool vertical)
{
    const int line = vertical ? kVLine : kHLine;
    // The low 16 bits hold the kind of step, the high 16 the thumb's place: thumbTrack with 10000
    // above it gives 10000 / 10 = 1000.
    switch (request & 0xFFFF)
    {
    case win32::scroll::lineUp:
        return position - line;
    case win32::scroll::lineDown:
        return position + line;
    case win32::scroll::pageUp:
        return position - kPage;
    case win32::scroll::pageDown:
        return position + kPage;
    case win32::scroll::thumbPosition:
    case win32::scroll::thumbTrack:
        return static_cast<int>((request >> 16) & 0xFFFF) / kThumbDivisor;
    default:
        return std::nullopt;
    }
}
