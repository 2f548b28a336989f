/*
 * Makes a progress bar and turns a fraction into a whole-number position, dealing with values an
 * int cannot hold before the cast.
 */
#include "editor/controls/wsUIProgressBar.h"

#include "platform/win32/Controls.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kUIProgressBarX = 16;
constexpr int kUIProgressBarY = 16;
constexpr int kUIProgressBarWidth = 320;
constexpr int kUIProgressBarHeight = 16;
constexpr double kScale = 100.9999;
constexpr double kLimit = 1.0e6; // far past the range; keeps the conversion defined
} // namespace

bool wsUIProgressBar::create(const wsWindow* parent)
{
    if (parent == nullptr)
        return false;
    return createOfClass(parent, 0, win32::style::child, enArea2d(kUIProgressBarX, kUIProgressBarY, kUIProgressBarWidth, kUIProgressBarHeight), "",
                         win32::controlClass::progressBar);
}

void wsUIProgressBar::setFraction(float f)
{
    // Not a number must go before the clamp, whose comparisons would let it through to the cast.
    double scaled = std::isnan(f) ? 0.0 : static_cast<double>(f) * kScale;
    scaled = std::clamp(scaled, -kLimit, kLimit);
    // Positions past the range are still sent: 2.0 gives 201.
    win32::progressSetPosition(handle(), static_cast<int>(scaled));
}
