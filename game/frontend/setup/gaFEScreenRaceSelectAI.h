#pragma once

#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 9: the race modes as rows (the five cups, the challenges, and once
// opened the championship and the invitation), the races of a row as
// entries. It shows the highlighted race's name, pictures, logo, best time,
// distance and rating, and on select stores the race number and moves on:
// to vehicle select, back to the quick-race summary in quick-race mode, or
// to the network host screen while a network game is set up. Each entry is
// its own race number (the legs 0 to 9, cup c's races 10 + 3c to 12 + 3c,
// the challenges 25 to 35, the invitation's 36 to 38), so every stage of the
// race table can be chosen and the name shown is the race that runs.
class gaFEScreenRaceSelectAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenRaceSelectAI";
    static constexpr std::int32_t kScreen = 9;
    static constexpr std::int32_t kRows = 8;
    static constexpr std::int32_t kChallengeRow = 5;
    static constexpr std::int32_t kChampionshipRow = 6;
    static constexpr std::int32_t kInvitationRow = 7;
    static constexpr std::int32_t kCupRows = 5;
    static constexpr std::int32_t kRacesPerCup = 3;
    static constexpr std::int32_t kChampionshipLegs = 10;
    static constexpr std::int32_t kFirstCupRace = 10;
    static constexpr std::int32_t kFirstChallengeRace = 25;
    static constexpr std::int32_t kFirstInvitationRace = 36;

    gaFEScreenRaceSelectAI();
    ~gaFEScreenRaceSelectAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The race number of the highlighted entry.
    std::int32_t currentRace() const;
    // Highlights the race's row and entry; a number outside the table
    // highlights the first leg.
    void setCurrentRace(std::int32_t race);
    void changeRow(bool back);
    void changeEntry(bool back);
    void updateButtonPositions() const;
    void refresh() const;
    static void playBrowseSound();

    std::int32_t getRow() const { return m_row; }
    std::int32_t getSelected(std::int32_t row) const { return m_selected.at(static_cast<std::size_t>(row)); }
    std::int32_t getEntryCount(std::int32_t row) const { return m_entryCount.at(static_cast<std::size_t>(row)); }

private:
    void buildModeList() const;
    void countChallenges();
    void select();
    void back();
    void writeXYButton() const;

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_row = 0;
    std::array<std::int32_t, kRows> m_selected{};
    std::array<std::int32_t, kRows> m_entryCount{3, 3, 3, 3, 3, 1, kChampionshipLegs, 3};
};
