#pragma once

class enEntity;

// What the entity tick asks of the renderer's per-entity objects (an
// entity's ticker, a 3D part's model instance, a 2D part's controller):
// remember the pose of this step, so that drawing can blend from it to the
// next. The base remembers nothing.
class enPoseKeeper
{
public:
    virtual ~enPoseKeeper() = default;
    virtual void rememberPose(enEntity&) {}
};
