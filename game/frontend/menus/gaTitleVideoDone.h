#pragma once

#include "framework/playback/enVideoListener.h"

#include <cstdint>

// Told by the video player that an intro video ended, played through,
// skipped or failing to start (a missing file): the title moves on to the
// next video, and after the third the videos count as played for this run.
class gaTitleVideoDone : public enVideoListener
{
public:
    static constexpr std::int32_t kVideoCount = 3;

    void videoFinished() override { onVideoDone(); }
    void videoFailed() override { onVideoDone(); }

    // "Frontend/TitleMode" one on; at 3 "Frontend/VideosHavePlayed".
    static void onVideoDone();
};
