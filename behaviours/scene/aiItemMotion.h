#pragma once
// The motion shared by the item behaviours: a point that moves by a speed
// per axis and bounces between 0 and upper bounds, three angles turning at
// their own speeds, and a scale pulsing between two limits. Set up on the
// first update from the entity's position. Plain value.
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"

class enParamNode;

struct aiItemMotion
{
    // Keys "Scale" (written only), "Scale MIN", "Scale MAX", "Scale Speed",
    // "Speed", "Rotation Speed", "Min Bounds" and "Max Bounds".
    void write(enParamNode& node) const;
    void read(const enParamNode& node);

    // Start position and moving point at the position; the scale at its minimum.
    void setUp(const geF3v& position);
    // The rotations about x, y and z by the angles, in that order, then
    // every row scaled by the current scale.
    geF44m rotationMatrix(float angleX, float angleY, float angleZ) const;
    geF44m rotationMatrix() const { return rotationMatrix(angles.x, angles.y, angles.z); }
    // One update of the angles, the point and the scale.
    void advance();

    float scaleMin = 1.0f;
    float scaleMax = 1.0f;
    float scaleSpeed = 0.0f; // per update
    geF3v speed;             // per update, per axis
    geF3v rotationSpeed;     // radians per update about x, y, z
    geF3v minBounds;         // stored only
    geF3v maxBounds;         // upper bounce limits of the point

    bool started = false;
    geF3v startPosition;
    geF3v movingPoint;
    float scale = 1.0f;
    geF3v angles; // radians about x, y, z
};
