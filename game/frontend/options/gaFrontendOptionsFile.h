#pragma once

// The options and player-state save groups the option pages write.
class gaFrontendOptionsFile
{
public:
    static constexpr int kOptionsFilter = 2;
    static constexpr int kPlayerStateFilter = 3;

    // Requests a write of the "options" group.
    static void saveOptions();
    // Requests a write of the "PlayerState" group.
    static void savePlayerState();
};
