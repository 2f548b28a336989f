/*
 * Turns a chosen video file into a request on the shared enVideoRequest. A cancelled or unusable
 * choice makes no request, and the command still returns true.
 */
#include "editor/commands/wsMainCmdVideo.h"

#include "core/files/enDataFolders.h"
#include "framework/playback/enVideoRequest.h"

wsMainCmdVideo::wsMainCmdVideo(const wsWindow* owner) : wsMainCmd(kClassName), m_owner(owner)
{
}

wsMediaFileChoice& wsMainCmdVideo::choice()
{
    static wsMediaFileChoice video("\\DataVideo\\", {".avi", ".AVI", ".mpg", ".MPG"}, "Not a valid video file\n");
    return video;
}

bool wsMainCmdVideo::run()
{
    const wsMediaFileChoice::Setup setup{"Play Video", {{"AVI files", "*.avi"}, {"MPG files", "*.mpg"}},
                                         enDataFolders::instance().getVideoPath()};
    std::string name;
    if (choice().choose(m_owner, setup, name) != wsMediaFileChoice::Result::Named)
        return true;
    enVideoRequest& video = enVideoRequest::instance();
    // The name goes in before request is called, without folder or extension:
    // "C:\DataVideo\intro.avi" gives "intro".
    video.videoName = enName(name.c_str());
    video.request();
    return true;
}
