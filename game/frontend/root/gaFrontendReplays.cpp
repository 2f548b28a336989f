/*
 * Hands out the installed object, or a function-local static one while the pointer is null, whose
 * clear() merely reports that there is nothing to clear.
 */
#include "game/frontend/root/gaFrontendReplays.h"

namespace
{
gaFrontendReplays*& installedReplays()
{
    static gaFrontendReplays* replays = nullptr;
    return replays;
}
} // namespace

gaFrontendReplays& gaFrontendReplays::instance()
{
    static gaFrontendReplays absent;
    gaFrontendReplays* replays = installedReplays();
    return replays != nullptr ? *replays : absent;
}

void gaFrontendReplays::install(gaFrontendReplays* replays)
{
    installedReplays() = replays;
}

void gaFrontendReplays::clear()
{
    m_absent.report("gaReplayStore: absent - no replay to clear\n");
}
