#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

// A test behaviour: the key P switches replay recording and playback and
// restarts the current scene, the key T restarts it as it is. The two
// switches are the broker Bools "Race/RecordReplay" and "Race/PlaybackReplay",
// seeded once (recording on) and kept across restarts. No parameters.
class gaQuickRestarterAI : public enAI
{
public:
    static constexpr const char* kClassName = "quick restarter";
    static constexpr const char* kRecordPath = "Race/RecordReplay";
    static constexpr const char* kPlaybackPath = "Race/PlaybackReplay";

    gaQuickRestarterAI();

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    enName m_record;
    enName m_playback;
};
