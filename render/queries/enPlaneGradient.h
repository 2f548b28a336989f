#pragma once
// Three linear functions of the ground position (x, z), fitted through a
// triangle's corners: tyre tracks read texture coordinates and strength
// anywhere inside a track quad from them.

#include "core/geometry/geF3v.h"

struct enPlaneGradient
{
    struct Channel
    {
        float c0 = 0.0f;
        float cx = 0.0f;
        float cz = 0.0f;
        float at(float x, float z) const { return c0 + cx * x + cz * z; }
    };

    // Channels 0 and 1 take the pairs' values, channel 2 the scalars', at
    // the three positions. Positions in a line leave the channels undefined.
    void fromTriangle(const geF3v positions[3], const float pairs[3][2], const float scalars[3]);

    Channel channels[3];
};
static_assert(sizeof(enPlaneGradient) == 9 * 4, "three channels of three floats");

// Cuts a polygon to the inside of a convex polygon in the x-z plane, heights
// interpolated along; points on a clip edge count as outside. Writes at most
// outCapacity points to out and returns the count written, or 0 when fewer
// than three remain or a pass makes more than outCapacity. Subject + clip
// points suffice in exact arithmetic only: in floats a subject point on a
// clip corner can add two points to a pass.
int clipPolygonXZ(const geF3v* subject, int subjectCount, const geF3v* clip, int clipCount, geF3v* out,
                  int outCapacity);
