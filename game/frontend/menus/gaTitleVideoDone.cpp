#include "game/frontend/menus/gaTitleVideoDone.h"

#include "core/broker/enBroker.h"

namespace
{
constexpr const char* kTitleModePath = "Frontend/TitleMode";
constexpr const char* kVideosPlayedPath = "Frontend/VideosHavePlayed";
} // namespace

void gaTitleVideoDone::onVideoDone()
{
    enBroker& broker = enBroker::instance();
    const std::int32_t mode = broker.getInt(enName(kTitleModePath)) + 1;
    broker.setInt(enName(kTitleModePath), mode);
    if (mode == kVideoCount)
        broker.setBool(enName(kVideosPlayedPath), true);
}
