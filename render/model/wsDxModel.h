#pragma once
// The compiled model: one vertex store with the source node tree, the draw
// tree made from it, optional vertex-animation frames, collision data,
// bounds, boinds (portal cells), a switch table and, later, a land
// database. Absent parts are null. Made by the model compiler or the cache
// reader, owned by the model manager, drawn through draw and prepared for
// drawing by wsDxModelWalk. The model manager counts size against its budget.

#include "core/geometry/geF44m.h"
#include "render/queries/moLandDatabase.h"
#include "render/model/wsDxAnimation.h"
#include "render/model/wsDxBoindList.h"
#include "render/model/wsDxMesh.h"
#include "render/model/wsDxModelBounds.h"
#include "render/queries/wsDxModelCollision.h"
#include "render/model/wsDxModelNodeRef.h"
#include "render/model/wsDxSwitchTable.h"

#include <cstdint>
#include <memory>

class enCamera;
class wsDxHardware;
struct wsDxRenderItem;

class wsDxModel
{
public:
    // Cull modes of draw.
    static constexpr int kCullSphere = 0;
    static constexpr int kCullNever = 1;
    static constexpr int kCullAroundCamera = 2; // the model follows the camera horizontally

    wsDxModel() = default;
    virtual ~wsDxModel();
    wsDxModel(const wsDxModel&) = delete;
    wsDxModel& operator=(const wsDxModel&) = delete;

    // Frees every part, in the order the parts depend on each other.
    void destroy();

    // Draws the model for one entity placed by world; culled by its bounds
    // in modes 0 and 2 (not without bounds or a camera). The draw list's
    // depth key comes from the bounds, or from the placement without them.
    // Nothing without a mesh.
    void draw(wsDxRenderItem& item, const geF44m& world, const enCamera* camera, int cullMode, float farDistance,
              wsDxHardware& context);
    // Loads the textures of the source tree's and the draw tree's mesh nodes.
    void touchTextures();

    // A model with vertex-animation frames draws from them, not from a tree.
    virtual bool hasAnimationFrames() const { return animation != nullptr && !animation->empty(); }
    virtual bool hasDrawTree() const { return drawTree != nullptr; }
    // Builds the draw tree from the mesh's source tree (wsDxModelWalk).
    virtual void prepareDrawTree();
    // Destroys the draw tree (device data); the model stays loaded.
    virtual void releaseDrawTree() { drawTree.reset(); }

    std::unique_ptr<wsDxAnimation> animation;
    std::unique_ptr<wsDxModelCollision> collision;
    std::unique_ptr<wsDxModelBounds> bounds;
    std::unique_ptr<moLandDatabase> landDatabase;
    std::unique_ptr<wsDxBoindList> boinds;
    std::unique_ptr<wsDxMesh> mesh;
    std::unique_ptr<wsDxModelNodeRef> drawTree;
    std::unique_ptr<wsDxSwitchTable> switches;
    std::uint32_t size = 0; // bytes; a model read from its cache counts the file's length

private:
    bool isCulled(const geF44m& world, const enCamera& camera, int cullMode, float farDistance) const;
};
