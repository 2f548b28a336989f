#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>
#include <vector>

class enController_Menu;
class enSoundEmitter;

// Decides by "Race/FinishingType" when the race as a whole is over, then
// runs the results phase: the looping finish jingle while the race music
// fades, up to 45 seconds that a player's select may cut short, the computer
// cars' times completed, and the return to the frontend scene.
class gaRaceFinishAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRaceFinishAI";
    static constexpr std::int32_t kResultsUpdates = 1350;
    static constexpr std::int32_t kSkipBelow = 1335;
    static constexpr std::int32_t kRaceGroup = 10;

    gaRaceFinishAI();
    ~gaRaceFinishAI() override;

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRaceFinishAI>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Every unfinished car from the first after the local players gets the
    // rest of the course at car 0's pace, spread a little at random.
    void completeResults();

    bool over() const { return m_over; }
    bool done() const { return m_done; }
    std::int32_t resultsCount() const { return m_resultsCount; }
    const enSoundEmitter* jingle() const { return m_jingle.get(); }

private:
    bool finished(std::int32_t car) const;
    bool isPlayer(std::int32_t car) const;
    // Applies the finishing rule; false when the behaviour ended itself.
    bool applyRule(enEntity& entity);
    void beginResults();
    void leaveResults();

    std::vector<enName> m_finishedNames;
    std::vector<enName> m_networkFinishedNames;
    std::unique_ptr<enSoundEmitter> m_jingle;
    std::unique_ptr<enController_Menu> m_menu;
    std::int32_t m_finishingType = -1;
    std::int32_t m_resultsCount = 0;
    std::int32_t m_carCount = 0;
    std::int32_t m_networkPlayers = 0;
    std::int32_t m_playersExpected = 0;
    float m_savedMusicVolume = 0.0f;
    bool m_resultsBegun = false;
    bool m_over = false;
    bool m_left = false;
    bool m_done = false;
};
