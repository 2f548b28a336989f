#pragma once

#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"

#include <cstdint>

// One view of a frame: field of view, viewport, the current and previous
// camera matrices (blended when drawing between steps) and the four side
// planes of its view volume for culling. The current matrix has the eye in
// row 3 and looks along -row 2, with row 1 up and row 0 to the right.
// Callers write the public fields directly; all operations are O(1).
class enCamera
{
public:
    enum Plane
    {
        kTop,
        kBottom,
        kRight,
        kLeft,
        kPlaneCount
    };

    static constexpr float kDefaultFieldOfView = 45.0f;
    static constexpr std::int32_t kDefaultViewportWidth = 320;
    static constexpr std::int32_t kDefaultViewportHeight = 240;

    float fieldOfView = kDefaultFieldOfView; // degrees, across the larger viewport side
    // The next updateFrustum also snaps the previous matrix, then clears this.
    bool firstUpdate = true;
    // Unit outward normals in world space, through the eye; set by updateFrustum.
    geF3v sidePlanes[kPlaneCount];
    geF44m previous = geF44m::identity; // current as it was at the start of the step
    std::int32_t viewportLeft = 0;      // pixels
    std::int32_t viewportTop = 0;
    std::int32_t viewportWidth = kDefaultViewportWidth;
    std::int32_t viewportHeight = kDefaultViewportHeight;
    geF44m current = geF44m::identity;
    // Coming frustum updates that also snap the previous matrix (a cut).
    std::int32_t snapCount = 0;

    // Every field back to its default except the side planes.
    void reset();
    void savePrevious() { previous = current; }
    // Rebuilds the side planes from the field of view, the viewport and the
    // current matrix, then applies the first-update flag and the snap count.
    void updateFrustum();
    // Degrees: the field scaled by height / width when the viewport is wider
    // than high, else the field itself.
    float verticalFov() const;
    // Moves the eye d forward along the view (backward for negative d).
    void dolly(float distance);
    // False when the sphere lies wholly outside the view volume (and beyond
    // the renderer's far distance, when it keeps a view range).
    bool isSphereVisible(const geF3v& centre, float radius) const;
};
