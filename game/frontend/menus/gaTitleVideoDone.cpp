/*
 * Moves the title mode on by one when an intro video ends and, as the third takes it from 2 to 3,
 * marks the videos as played.
 */
#include "game/frontend/menus/gaTitleVideoDone.h"

#include "core/broker/enBroker.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kTitleModePath;
using gaFrontendSharedNames::kVideosPlayedPath;
} // namespace

void gaTitleVideoDone::onVideoDone()
{
    enBroker& broker = enBroker::instance();
    const std::int32_t mode = broker.getInt(enName(kTitleModePath)) + 1;
    broker.setInt(enName(kTitleModePath), mode);
    if (mode == kVideoCount)
        broker.setBool(enName(kVideosPlayedPath), true);
}
