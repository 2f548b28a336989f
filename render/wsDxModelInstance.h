#pragma once
// The renderer's object for one entity's 3D part: the pose of the last
// step, the blended world matrix of the frame being drawn and the per-entity
// draw flags the compiled-model draw reads. Made by the 3D draw on the first
// draw of the part, which then owns it. Main thread only.
#include <cstdint>

#include "core/geF44m.h"
#include "framework/enPoseKeeper.h"

class en3d;
class wsDxModel;

class wsDxModelInstance : public enPoseKeeper
{
public:
    // Fog is allowed by the part's flag at creation.
    explicit wsDxModelInstance(bool fogAllowed);

    // The part's current matrix becomes the previous pose.
    void rememberPose(enEntity& entity) override;
    // The world matrix of the frame: the part's own matrix when it is not
    // blended, its callback's pose when it has one, else the blend from the
    // previous pose by fraction [0, 1].
    void interpolate(enEntity& entity, float fraction);

    geF44m previousPose = geF44m::identity;
    geF44m world = geF44m::identity;
    const wsDxModel* model = nullptr; // not owned; set by the model's draw
    float fraction = 0.0f;
    std::uint8_t depthTest = 1;
    std::uint8_t depthWrite = 1;
    std::uint8_t fogAllowed = 0;
};
