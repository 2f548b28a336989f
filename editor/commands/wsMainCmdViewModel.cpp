/*
 * Shows one chosen model with a camera orbit fitted to its size. The choice comes before the world
 * is emptied, so cancelling keeps the present scene. The entity then gets its model and animation,
 * and the model's bounds decide the orbit's distance and zoom speed.
 */
#include "editor/commands/wsMainCmdViewModel.h"

#include "behaviours/cameras/aiOrbitCamera.h"
#include "core/files/enDataFolders.h"
#include "core/graphics/enAnimState.h"
#include "core/graphics/enCameraManager.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enWorldReset.h"
#include "render/model/wsDxModelBounds.h"

#include <algorithm>
#include <memory>

namespace
{

constexpr std::uint32_t kMainCmdViewModelAllHits = 0xFFFFFFFFu;
constexpr int kMainCmdViewModelCameraSlot = 3;
const geF3v kCameraStart{0.0f, 0.0f, 10.0f};
constexpr float kOrbitSpeed = 0.1f;

} // namespace

wsMainCmdViewModel::wsMainCmdViewModel(const wsWindow* owner) : wsMainCmd(kClassName), m_owner(owner)
{
}

wsMediaFileChoice& wsMainCmdViewModel::choice()
{
    // The empty line means that a file with another extension is refused without a log line.
    static wsMediaFileChoice models("\\DataGx\\", {".gxm"}, "");
    return models;
}

bool wsMainCmdViewModel::run()
{
    const wsMediaFileChoice::Setup setup{"View Model", {{"Game Model", "*.gxm"}},
                                         enDataFolders::instance().getGxPath()};
    std::string name;
    if (choice().choose(m_owner, setup, name) != wsMediaFileChoice::Result::Named)
        return true;

    resetWorld();
    auto* entity = new enEntity; // joins the entity manager, which owns it
    entity->setHitMask(kMainCmdViewModelAllHits);
    enName model;
    // Built from the dialog's full path; the name from choose only shows that the file was
    // accepted.
    model.setFromPath(choice().dialog().getFileName());
    entity->get3d().setModelName(model);
    auto animation = std::make_unique<enAnimState>();
    animation->current.animationName = model;
    animation->current.speed = kAnimationSpeed;
    entity->setAnimation(std::move(animation));

    enCameraManager::instance().getCamera(0).current.setPosition(kCameraStart);

    const wsDxModelBounds* bounds = entity->get3d().getBounds();
    const float radius = bounds ? bounds->radius : kDefaultRadius;
    auto orbit = std::make_unique<aiOrbitCamera>();
    // The lower limits keep the orbit workable for small models: radius 5 gives distance 6 and
    // zoom speed 1, while radius 0.5 gives 1 and 0.2 instead of 0.6 and 0.1.
    orbit->distance = std::max(1.0f, 1.2f * radius);
    orbit->zoomSpeed = std::max(0.2f, 0.2f * radius);
    orbit->step = kOrbitSpeed;
    entity->setAI(kMainCmdViewModelCameraSlot, std::move(orbit));
    return true;
}
