// Debug command 1: plays the music file chosen in its dialog through the
// engine's music fader.
#pragma once

#include "editor/commands/wsMediaFileChoice.h"
#include "framework/debug/wsMainCmd.h"

class wsMainCmdMusic : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdMusic";
    static constexpr int kPlay = 1;

    // Null owner: the dialog has none.
    wsMainCmdMusic(int variant, const wsWindow* owner);
    bool run() override;

    // The player's dialog, for the whole run.
    static wsMediaFileChoice& choice();

private:
    int m_variant;
    const wsWindow* m_owner;
};
