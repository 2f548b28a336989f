/*
 * Implements the damage-copy interface twice: one version passes each step on to the model
 * instance, the other refuses the copy and does nothing in the later steps.
 */
#include "render/effects/wsDxDamageCopies.h"

#include "framework/app/wsAbsentNotice.h"
#include "render/model/wsDxModelInstance.h"

namespace
{
class AbsentCopies final : public wsDxDamageCopies
{
public:
    bool makePrivateCopy(wsDxModelInstance&, wsDxModel&) override
    {
        m_notice.report("wsDxHardware: no private model copies - car damage is dropped\n");
        return false;
    }
    void useCopy(wsDxModelInstance&, wsDxModel&) override {}
    void rebuildCopy(wsDxModelInstance&, wsDxModel&) override {}

private:
    wsAbsentNotice m_notice;
};

class InstanceCopies final : public wsDxDamageCopies
{
public:
    bool makePrivateCopy(wsDxModelInstance& instance, wsDxModel&) override
    {
        instance.makePrivateCopy();
        // The answer is read back from the instance, so a copy that could not be made comes out as
        // false.
        return instance.hasPrivateCopy();
    }
    void useCopy(wsDxModelInstance& instance, wsDxModel&) override { instance.useCopy(); }
    void rebuildCopy(wsDxModelInstance& instance, wsDxModel&) override { instance.rebuildCopy(); }
};
} // namespace

wsDxDamageCopies& wsDxDamageCopies::absent()
{
    // Built on the first call and owned by this function; callers hold a reference and must not
    // delete it.
    static AbsentCopies copies;
    return copies;
}

wsDxDamageCopies& wsDxDamageCopies::instanceCopies()
{
    static InstanceCopies copies;
    return copies;
}
