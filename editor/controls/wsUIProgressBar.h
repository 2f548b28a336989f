// A progress bar on the range 0 to 100, made hidden at 16, 16, 320 by 16.
#pragma once

#include "framework/shell/wsWindow.h"

class wsUIProgressBar : public wsWindow
{
public:
    bool create(const wsWindow* parent); // false without a parent
    // The integer part of f x 100.9999, so 1.0 gives 100 and 0.5 gives 50;
    // not a number counts as 0.
    void setFraction(float f);
};
