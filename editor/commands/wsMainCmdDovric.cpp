#include "editor/commands/wsMainCmdDovric.h"

#include "behaviours/cameras/aiHarloCamera.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enWorldReset.h"

#include <memory>

namespace
{

constexpr int kBehaviourSlot = 0;
constexpr int kCameraSlot = 3;

// The scene's own behaviour: it does nothing each step.
class DovricIdleAI : public enAI
{
public:
    DovricIdleAI() : enAI(enName(wsMainCmdDovric::kBehaviourName)) {}
    std::unique_ptr<enAI> create() const override { return std::make_unique<DovricIdleAI>(); }
};

} // namespace

bool wsMainCmdDovric::run()
{
    resetWorld();
    auto* playground = new enEntity; // joins the entity manager, which owns it
    playground->get3d().setModelName(enName(kModel));
    playground->setAI(kCameraSlot, std::make_unique<aiHarloCamera>());
    playground->setAI(kBehaviourSlot, std::make_unique<DovricIdleAI>());
    return true;
}
