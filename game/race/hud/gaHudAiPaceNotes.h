#pragma once

#include "game/race/hud/gaHudWidget.h"

// The co-driver's current pace note of its HUD's car as one image-bank code
// on its own 2D part: a new note slides down from the top of the screen
// while it fades in, the old one slides back up and fades out first.
class gaHudAiPaceNotes : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiPaceNotes";
    static constexpr float kTopHeight = 480.0f;

    gaHudAiPaceNotes();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiPaceNotes>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The test system's counter, shared by every pace-note widget.
    static void resetTestCounter();

protected:
    void writeOwn(enParamNode& node) const override;
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    std::int32_t testNote(std::int32_t note) const;
    // True when the fade let the new note in.
    bool fade(std::int32_t note);
    bool drop(std::int32_t note, float& baseHeight);
    void draw(en2d& part, float baseHeight) const;

    bool m_useDropDown = true;
    bool m_useFader = true;
    float m_fadeInPace = 0.03f;
    float m_fadeOutPace = 0.02f;
    float m_moveDownPace = 2.0f;
    float m_moveUpPace = 3.0f;
    bool m_useTestSystem = false;

    enName m_notePath;
    float m_x0 = 0.0f;
    float m_y0 = 0.0f;
    std::int32_t m_current = -1;
    float m_alpha = 0.0f;
    float m_drop = 0.0f;
    bool m_soundPending = false;

    static inline std::int32_t s_testCounter = 0;
    static inline std::int32_t s_testStep = 1;
};
