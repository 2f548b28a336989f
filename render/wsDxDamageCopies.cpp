/*
 * Supplies a copy maker that refuses each request for a private model copy, with a report, and
 * does nothing on use or rebuild.
 */
#include "render/wsDxDamageCopies.h"

#include "framework/wsAbsentNotice.h"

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
} // namespace

wsDxDamageCopies& wsDxDamageCopies::absent()
{
    // Built on the first call and shared by all later callers, its notice included.
    static AbsentCopies copies;
    return copies;
}
