#include "editor/commands/wsMainCmdHitTestLine.h"

#include "framework/entities/enAI.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enWorldReset.h"
#include "media/input/wsInputManager.h"

#include <memory>

namespace
{

constexpr std::uint32_t kAllHits = 0xFFFFFFFFu;
constexpr int kMainCmdHitTestLineBehaviourSlot = 0;

// The line's behaviour: it owns a second pyramid, made with it (and with
// every copy made through create), and reads the keyboard each step without
// acting on it yet.
class HitTestLineAI : public enAI
{
public:
    HitTestLineAI() : enAI(enName(wsMainCmdHitTestLine::kBehaviourName))
    {
        auto* pyramid = new enEntity; // joins the entity manager, which owns it
        pyramid->get3d().setModelName(enName(wsMainCmdHitTestLine::kPyramid));
    }
    std::unique_ptr<enAI> create() const override { return std::make_unique<HitTestLineAI>(); }
    void update(enEntity&) override { m_keysLocked = wsInputManager::instance().keyboard().isLocked(); }
    bool keysLocked() const { return m_keysLocked; }

private:
    bool m_keysLocked = false;
};

} // namespace

bool wsMainCmdHitTestLine::run()
{
    resetWorld();
    auto* target = new enEntity; // both join the entity manager, which owns them
    target->setHitMask(kAllHits);
    target->get3d().setModelName(enName(kTarget));
    auto* pyramid = new enEntity;
    pyramid->get3d().setModelName(enName(kPyramid));
    pyramid->setAI(kMainCmdHitTestLineBehaviourSlot, std::make_unique<HitTestLineAI>());
    return true;
}
