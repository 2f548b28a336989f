// Debug command 7: plays the video file chosen in its dialog through the
// pending-video request.
#pragma once

#include "editor/commands/wsMediaFileChoice.h"
#include "framework/debug/wsMainCmd.h"

class wsMainCmdVideo : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdVideo";

    // Null owner: the dialog has none.
    explicit wsMainCmdVideo(const wsWindow* owner);
    bool run() override;

    // The video player's dialog, for the whole run.
    static wsMediaFileChoice& choice();

private:
    const wsWindow* m_owner;
};
