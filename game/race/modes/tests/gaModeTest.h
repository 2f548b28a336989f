#pragma once

#include "core/broker/enBroker.h"
#include "core/sim/enRandom.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/tests/enGameFileTestTools.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// Tests of the game modes: a working folder whose "PlayerState" group is
// declared, fresh progress (best times 600, nothing won or unlocked), the
// player state as built, and ways to see the saves and steer the draws.
class gaModeTest : public GameFileTest
{
protected:
    static constexpr const char* kSavePath = "DataGame/PlayerState.xml";

    void SetUp() override
    {
        GameFileTest::SetUp();
        writeRaw("PlayerState", "<Game>\r\n<Broker>\r\n</Broker>\r\n</Game>\r\n");
        enGameFileManager::instance().addSaveGroup(enName("PlayerState"), false, true);
        serve();
        std::filesystem::remove(kSavePath);
        progress.resetAll();
        gaPlayerState::instance().resetForTests();
    }

    void TearDown() override
    {
        gaPlayerState::instance().resetForTests();
        GameFileTest::TearDown();
    }

    // The "PlayerState" file written since the last look, empty when none
    // was; the file is gone afterwards, so each save is seen once.
    static std::string takeSave()
    {
        serve();
        if (!std::filesystem::exists(kSavePath))
            return {};
        std::string text = fileTest::readAll(kSavePath);
        std::filesystem::remove(kSavePath);
        std::filesystem::remove(std::string(kSavePath) + "#");
        return text;
    }
    static bool saved() { return !takeSave().empty(); }

    // Advances the engine's generator until its next getIntRange (lo, hi)
    // gives the value: every draw is one step, whatever its range.
    static void arrangeDraw(std::int32_t lo, std::int32_t hi, std::int32_t value)
    {
        for (int tries = 0; tries < 10000; ++tries)
        {
            enRandom peek = enRandom::instance();
            if (peek.getIntRange(lo, hi) == value)
                return;
            enRandom::instance().getIntRange(lo, hi);
        }
        FAIL() << "no draw of " << value;
    }

    // One player's (row's) result as the race results screen leaves it.
    void setResult(std::int32_t row, std::int32_t racePosition, float raceTime, std::int32_t totalPosition = 0,
                   float totalTime = 0.0f)
    {
        table.setCompetitorRacePosition(row, racePosition);
        table.setCompetitorRaceTime(row, raceTime);
        table.setCompetitorTotalPosition(row, totalPosition);
        table.setCompetitorTotalTime(row, totalTime);
    }

    std::int32_t brokerInt(const char* key) { return broker.getInt(enName(key)); }
    bool brokerBool(const char* key) { return broker.getBool(enName(key)); }

    enBroker& broker = enBroker::instance();
    gaCompetitorTable& table = gaCompetitorTable::instance();
    gaRaceData& race = gaRaceData::instance();
    gaProgress& progress = gaProgress::instance();
    gaFrontendSettings& settings = gaFrontendSettings::instance();
};
