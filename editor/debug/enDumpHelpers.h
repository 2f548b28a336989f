// Small helpers the debug dumps share: a list of four-float values as one
// log block, and an exact membership test over a list of floats.
#pragma once

#include "core/geometry/geF4v.h"

#include <vector>

// "<title>(Size n Capacity c)" and one indexed line per element, in a
// block; the title is "geF4v" when none is given.
void dumpGeF4vList(const std::vector<geF4v>& list, const char* title = nullptr);

// Compared bit for bit, so 0.0 does not match -0.0 and a NaN matches the
// same NaN.
bool floatListContains(const std::vector<float>& list, float value);
