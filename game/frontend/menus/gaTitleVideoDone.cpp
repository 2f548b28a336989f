#include "game/frontend/menus/gaTitleVideoDone.h"

#include "core/broker/enBroker.h"

namespace
{
constexpr const char* kTitleVideoDoneTitleModePath = "Frontend/TitleMode";
constexpr const char* kTitleVideoDoneVideosPlayedPath = "Frontend/VideosHavePlayed";
} // namespace

void gaTitleVideoDone::onVideoDone()
{
    enBroker& broker = enBroker::instance();
    const std::int32_t mode = broker.getInt(enName(kTitleVideoDoneTitleModePath)) + 1;
    broker.setInt(enName(kTitleVideoDoneTitleModePath), mode);
    if (mode == kVideoCount)
        broker.setBool(enName(kTitleVideoDoneVideosPlayedPath), true);
}
