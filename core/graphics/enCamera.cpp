/*
 * Turns a camera's matrix, field of view and viewport into four side planes and tests spheres
 * against them. updateFrustum must run again after any of these change, because isSphereVisible
 * combines the stored planes with the live eye position. The same call settles whether the
 * previous matrix snaps to the current one.
 */
#include "core/graphics/enCamera.h"

#include "core/graphics/enHardwareServices.h"

namespace
{
constexpr float kCameraDegreesToRadians = 0.017453292f;
constexpr float kHalf = 0.5f;
}

void enCamera::reset()
{
    // Saved first because assigning a fresh camera overwrites the planes; the kept ones serve
    // until the next updateFrustum.
    const geF3v keptPlanes[kPlaneCount] = {
        sidePlanes[kTop], sidePlanes[kBottom], sidePlanes[kRight], sidePlanes[kLeft]};
    *this = enCamera();
    for (int i = 0; i < kPlaneCount; ++i)
        sidePlanes[i] = keptPlanes[i];
}

float enCamera::verticalFov() const
{
    if (viewportHeight < viewportWidth)
        return fieldOfView * static_cast<float>(viewportHeight) / static_cast<float>(viewportWidth);
    return fieldOfView;
}

void enCamera::updateFrustum()
{
    const float width = static_cast<float>(viewportWidth);
    const float height = static_cast<float>(viewportHeight);
    // 45 degrees on 320 x 240 gives half-angles of 22.5 across and 22.5 * 240 / 320 = 16.875 up
    // and down.
    const float half = fieldOfView * kHalf;
    float vertical = half;   // A: half-angle up and down
    float horizontal = half; // B: half-angle left and right
    if (viewportHeight < viewportWidth)
        vertical = half * height / width;
    else
        horizontal = half * width / height;

    // The camera's own normals (x right, y up, looking along -z), turned
    // about X by -A and +A and about Y by +B and -B.
    struct Turn
    {
        geF3v axis;
        float degrees;
        geF3v normal;
    };
    // Entries follow the order of the Plane enum, since the loop index also picks the sidePlanes
    // slot.
    const Turn turns[kPlaneCount] = {
        {geF3v::unitX, -vertical, geF3v::unitY},
        {geF3v::unitX, vertical, -geF3v::unitY},
        {geF3v::unitY, horizontal, geF3v::unitX},
        {geF3v::unitY, -horizontal, -geF3v::unitX},
    };
    const geF3v right = current.row(0), up = current.row(1), back = current.row(2);
    for (int i = 0; i < kPlaneCount; ++i)
    {
        geF44m rotation;
        rotation.setRotation(turns[i].axis, turns[i].degrees * kCameraDegreesToRadians);
        geF3v local;
        transformPointMatrix44(rotation, turns[i].normal, local);
        // Expresses the camera-space normal in world axes; row 3 is left out because a direction
        // has no position.
        sidePlanes[i] = right * local.x + up * local.y + back * local.z;
    }

    if (firstUpdate)
    {
        previous = current;
        firstUpdate = false;
    }
    // Independent of the first-update flag, so a first update also uses up one pending snap.
    if (snapCount > 0)
    {
        previous = current;
        --snapCount;
    }
}

void enCamera::dolly(float distance)
{
    // Row 2 points backward, so subtracting it moves the eye forward.
    current.setRow(3, current.row(3) - current.row(2) * distance);
}

bool enCamera::isSphereVisible(const geF3v& centre, float radius) const
{
    // The negated test rejects a NaN radius as well as zero and negative ones.
    if (!(radius > 0.0f))
        return false;
    const geF3v d = centre - current.row(3);
    if (const enViewRange* range = enHardwareServices::instance().getRenderer().getViewRange())
    {
        const float reach = range->farDistance + radius;
        if (d.lengthSquared() > reach * reach)
            return false;
        if (dot(d, current.row(2)) > radius) // wholly behind the eye plane
            return false;
    }
    // The planes pass through the eye, so the dot product is the centre's distance outside; a
    // sphere that just touches a plane from outside counts as hidden.
    for (const geF3v& normal : sidePlanes)
        if (dot(d, normal) >= radius)
            return false;
    return true;
}
