#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntityRef.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class en2d;
class enSoundEmitter;

// The start countdown: after 50 updates it shows "3", "2", "1" and "GO!"
// for each local player (at most two), 34 updates each, each growing in
// while the one before fades, with a beep 11 updates into each, and then
// fades "GO!" out and removes itself. Until "GO!" every car is start-locked
// and held; from the update after it they race. While "Race/NetworkSyncActive"
// is set it stands still and shows "NETWORK WAIT". Made by the race starter
// on the entity "RaceStartTimer".
class gaRaceStartCountdownAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRaceStartCountdownAI";
    static constexpr std::int32_t kMaxPlayers = 2;
    static constexpr std::int32_t kSteps = 4; // "3", "2", "1", "GO!"
    static constexpr std::int32_t kStartDelay = 50;
    static constexpr std::int32_t kStepUpdates = 34;

    gaRaceStartCountdownAI();
    ~gaRaceStartCountdownAI() override;

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRaceStartCountdownAI>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // -1 before "3", then 0 to 3, 4 while "GO!" fades.
    std::int32_t step() const { return m_step; }
    std::int32_t delay() const { return m_delay; }
    // Player p's text of step s; none once removed.
    enEntity* text(std::int32_t player, std::int32_t step) const;
    enEntity* networkText() const { return m_networkText.get(); }
    const enSoundEmitter* startSound() const { return m_startSound.get(); }

private:
    // The start locks (level 0), and the race states to go with them.
    void lockCars(bool locked, bool withState);
    // Car car's key "Race/Car%d" suffix, made when first asked for: the
    // cars are asked for in order, every tick of the countdown.
    static enName carKey(std::vector<enName>& keys, std::int32_t car, std::string_view suffix);
    void showNetworkWait();
    void showText(std::int32_t index, std::int8_t drawPriority, float scale, float alpha, std::int32_t sizeStep,
        std::int32_t player);
    void hideTexts();
    void removeAll(enEntity& own);
    void cueBeep();

    static constexpr std::int32_t kMaxTexts = kMaxPlayers * kSteps;

    std::array<enEntityRef, kMaxTexts> m_texts; // player p's step s at 4p + s
    enEntityRef m_networkText;
    std::array<std::int32_t, kSteps> m_textWidths{};
    std::array<std::int32_t, kSteps> m_textHeights{};
    std::int32_t m_tickCount = 0;
    std::int32_t m_step = -1;
    std::int32_t m_delay = kStartDelay;
    std::int32_t m_carCount = 0;
    std::int32_t m_playerCount = 0;
    std::unique_ptr<enSoundEmitter> m_startSound;
    std::vector<enName> m_lockKeys;
    std::vector<enName> m_stateKeys;
    float m_currentScale = 1.0f;
    float m_previousScale = 1.0f;
    float m_currentAlpha = 1.0f;
    float m_previousAlpha = 1.0f;
};
