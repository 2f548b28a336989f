// The editors' scroll steps on positions of 0 to 1000 shown by bars of 0 to
// 10000: a line is 1 down or 10 across, a page 100, the thumb a tenth of
// its bar position.
#pragma once

#include "platform/win32/Types.h"

#include <optional>

class wsScrollSteps
{
public:
    // Where a scroll bar's request (its message's first parameter) moves the
    // position, not yet clamped; none for a request that is no step.
    static std::optional<int> apply(int position, win32::WParam request, bool vertical);
};
