#pragma once
// The renderer's object for one entity's 3D part: the pose of the last
// step, the blended world matrix of the frame being drawn, the per-entity
// draw flags the compiled-model draw reads and, for a model that is
// deformed, a private copy of its vertex data and draw tree. Made by the 3D
// draw on the first draw of the part, which then owns it; it keeps its
// model pinned in the resource manager while it lives. Main thread only.
#include <cstdint>
#include <memory>

#include "core/text/enName.h"
#include "core/geometry/geF44m.h"
#include "framework/entities/enPoseKeeper.h"
#include "render/model/wsDxRenderItem.h"

class en3d;
class enAnimState;
class enCamera;
class wsDxMesh;
class wsDxModel;
class wsDxModelNodeRef;
struct wsDxVertexSlot;

class wsDxModelInstance : public enPoseKeeper, public wsDxRenderItem
{
public:
    // Fog is allowed by the part's flag at creation.
    explicit wsDxModelInstance(bool fogAllowed);
    ~wsDxModelInstance() override;
    wsDxModelInstance(const wsDxModelInstance&) = delete;
    wsDxModelInstance& operator=(const wsDxModelInstance&) = delete;

    // The part's current matrix becomes the previous pose.
    void rememberPose(enEntity& entity) override;
    // The world matrix of the frame: the part's own matrix when it is not
    // blended, its callback's pose when it has one, else the blend from the
    // previous pose by fraction [0, 1].
    void interpolate(enEntity& entity, float fraction);

    // The model drawn for the part, found under name: pinned from now until
    // the instance goes (a part names one model for its instance's life).
    void holdModel(enName name, wsDxModel* drawn);
    enName heldModel() const { return m_held; }

    // Once: the model's vertex data and a draw tree built from its source
    // tree, both the instance's own; the copy's draw nodes start without
    // slots, so they never give back the model's. Nothing without a model.
    void makePrivateCopy();
    // The model holds the copy in place of its own data until rebuildCopy.
    void useCopy();
    // Builds the copy's device data from its (changed) vertices, then gives
    // the model its own data back.
    void rebuildCopy();
    bool hasPrivateCopy() const { return m_copyTree != nullptr || m_swapped; }
    // The copy's vertex data while the model holds it (between useCopy and
    // rebuildCopy), else null.
    wsDxMesh* copyInUse() const;

    geF44m previousPose = geF44m::identity;
    geF44m world = geF44m::identity;
    float fraction = 0.0f;                       // [0, 1]
    const enAnimState* animation = nullptr;      // the part's; not owned
    const wsDxVertexSlot* ownVertices = nullptr; // drawn in place of the model's slot when it has none
    std::uint8_t depthTest = 1;
    std::uint8_t depthWrite = 1;
    std::uint8_t fogAllowed = 0;
    const enCamera* camera = nullptr; // the view's; not owned
    const en3d* part = nullptr;       // not owned

private:
    // Exchanges the model's vertex data and draw tree with the copy's.
    void swapWithModel();

    enName m_held;
    std::uint32_t m_pin = 0; // the resource holder's
    std::unique_ptr<wsDxMesh> m_copyMesh;
    std::unique_ptr<wsDxModelNodeRef> m_copyTree;
    bool m_swapped = false; // the model holds the copy; its own data is kept here
};
