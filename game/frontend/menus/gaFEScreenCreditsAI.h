#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntityRef.h"

#include <array>
#include <cstdint>
#include <memory>

class gaFrontendScreenController;

// Screen 44, the credits: plays its own music and scrolls the lines of text
// 82 up the screen one after another, fading each in and out, from the
// first again after the closing "@@", until select or back, which bring the
// menu music back and open the options. A line that starts with "@" is a
// heading. Twenty line entities of its own, reused in turn (at most 14 are
// on the way at once). Update: process, act, tick last.
class gaFEScreenCreditsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenCreditsAI";
    static constexpr std::int32_t kScreen = 44;
    static constexpr int kSlotCount = 20;
    static constexpr float kStartY = -20.0f; // 2D units
    static constexpr float kStepY = 2.0f;    // 2D units per update

    gaFEScreenCreditsAI();
    ~gaFEScreenCreditsAI() override;

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Every shown line one step up and faded by its height.
    void scroll();
    // The next line of the text into the next slot.
    void nextLine();
    static enEntity* makeLineEntity();
    // A line's alpha at its height.
    static float alphaAt(float y);

    enEntity* getLine(int slot) const { return m_slots[static_cast<std::size_t>(slot)].entity.get(); }
    bool isLineActive(int slot) const { return m_slots[static_cast<std::size_t>(slot)].active; }
    std::int32_t getLastLine() const { return m_lastLine; }
    std::int32_t getLineNumber() const { return m_lineNumber; }

private:
    struct LineSlot
    {
        enEntityRef entity;
        bool active = false;
    };

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::array<LineSlot, kSlotCount> m_slots;
    std::int32_t m_nextSlot = 0;
    enName m_headingFont;
    enName m_textFont;
    std::int32_t m_lastLine = -1;  // slot of the newest line
    std::int32_t m_lineNumber = 0; // variant of text 82 shown next
};
