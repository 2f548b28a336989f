#pragma once

#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 17, the rally cups: a class chooser (control 1) over the classes
// opened so far and a row of five cup buttons (control 2, a grid whose
// column is the cup). It shows the highlighted cup's name and logo, whether
// the cup and each of its three races were won and the races' best times.
// Select stores the class and cup, saves the player state and opens the
// vehicle select; back returns to the game select. The stored class and cup
// come from the player state and are kept within what the screen shows.
// Update: tick, process, act.
class gaFEScreenCupSelectAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenCupSelectAI";
    static constexpr std::int32_t kScreen = 17;
    static constexpr std::int32_t kCups = 5;
    static constexpr std::int32_t kClasses = 3;
    static constexpr std::int32_t kClassChooser = 1;
    static constexpr std::int32_t kCupRow = 2;

    gaFEScreenCupSelectAI();
    ~gaFEScreenCupSelectAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    void moveClass(bool left);
    void moveCup(bool left);
    void refresh() const;
    void refreshStatus() const;
    void updateButtonPositions() const;
    static void playBrowseSound();

    std::int32_t getCup() const { return m_cup; }
    std::int32_t getClass() const { return m_class; }
    std::int32_t getClassCount() const { return m_classCount; }

private:
    void buildClassList();
    void select() const;
    void writeXYButton() const;

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_cup = 0;
    std::int32_t m_class = 0;
    std::int32_t m_classCount = 0;
};
