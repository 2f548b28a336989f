#pragma once
// Two-float vector of the screen and ground-plane code: a plain value,
// copied word for word. normalize2d keeps a near-unit vector bit for bit.

struct geF2v
{
    float x = 0.0f;
    float y = 0.0f;
};

// Unit vector of src into dst (may alias); the zero vector when src is
// (nearly) zero. A squared length within the unit tolerance of 1 is kept
// as it is, so repeated normalising never drifts.
void normalize2d(const geF2v& src, geF2v& dst);
