// Debug commands 2 to 5: play a sound file chosen in its dialog (variant 1),
// log the sound manager's statistics (2), switch its per-step update of the
// listener and sound positions (3), switch "Sound/Enabled" (4).
#pragma once

#include "editor/commands/wsMediaFileChoice.h"
#include "framework/debug/wsMainCmd.h"

class wsMainCmdAudio : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdAudio";
    static constexpr const char* kSoundEnabledPath = "Sound/Enabled";
    enum Variant
    {
        kPlaySound = 1,
        kStats = 2,
        kTogglePositions = 3,
        kToggleSound = 4,
    };

    // Null owner: the dialog has none.
    wsMainCmdAudio(int variant, const wsWindow* owner);
    bool run() override;

    // The sound player's dialog, for the whole run.
    static wsMediaFileChoice& choice();

private:
    void playSound();

    int m_variant;
    const wsWindow* m_owner;
};
