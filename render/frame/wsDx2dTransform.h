#pragma once

#include "core/geometry/geF44m.h"
#include "framework/entities/enPoseKeeper.h"

class enEntity;

// The drawing pose of an entity's 2D part between two steps: it keeps the
// part's matrix of the last step and blends to the current one by the
// frame's fraction. Made by the 2D drawing on first use and owned by the
// 2D part as its controller. O(1).
class wsDx2dTransform : public enPoseKeeper
{
public:
    explicit wsDx2dTransform(const geF44m& previous = geF44m::identity) : m_previous(previous) {}

    // The 2D part's current matrix becomes the previous pose.
    void rememberPose(enEntity& entity) override;
    // The part's matrix itself when it does not interpolate, else the blend.
    // An entity without a 2D part gives the identity.
    void compute(const enEntity& entity, float fraction, geF44m& out) const;

    const geF44m& previous() const { return m_previous; }

private:
    geF44m m_previous;
};
