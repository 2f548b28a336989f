#pragma once

#include "core/geometry/geF44m.h"

// The frame between two poses of a step: rows blended linearly by the
// fraction, then made orthonormal again (z first, then y, then x from them,
// keeping the blended handedness) and given back the blended scale of the x
// row when either pose is scaled. Shared by the view's camera and the
// blended poses of entities. O(1).
void wsDxBlendPose(const geF44m& previous, const geF44m& current, float fraction, geF44m& out);
