#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 28: edits the quick-race mode (practice, race, checkpoint) with its
// options, one panel per mode: the scene holds the panels of modes 0, 1 and
// 2 as entity groups 2, 3 and 4. Select stores the choice and saves; back
// stores nothing but clears the race type. Both return to the summary.
class gaFEScreenQuickModeSelectAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenQuickModeSelectAI";
    static constexpr std::int32_t kScreen = 28;
    static constexpr std::int32_t kFirstPanelGroup = 2;
    static constexpr std::int32_t kPanels = 3;

    gaFEScreenQuickModeSelectAI();
    ~gaFEScreenQuickModeSelectAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    static void loadSettings();
    void refreshPanels();
    static void storeSettings();

    std::int32_t getShownMode() const { return m_shownMode; }

private:
    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_shownMode = 0;
    bool m_firstStep = true;
};
