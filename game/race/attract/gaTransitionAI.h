#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class enEntity;

// One block of the screen fade: after its delay the block's image grows from
// its centre to full size and opacity while its hold lasts, then shrinks away
// and the block removes its entity. Delay and hold follow the block's place
// on the 640 x 480 screen by the timing modes, so the blocks sweep across it:
// 0 from the centre, 1 from the bottom-right corner, 2 from the top-left.
// Not registered: the race starter and the attract mode make the blocks.
class gaTransitionAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaTransitionAI";
    static constexpr float kLevelStep = 0.29f;
    // The block's picture, and the side of the square it covers at full size:
    // a picture of that size covers the screen edge to edge.
    static constexpr const char* kBlockImage = "misc/fade/block32";
    static constexpr int kBlockSize = 32;

    // The block's top-left corner, pixels.
    gaTransitionAI(float x, float y);

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaTransitionAI>(0.0f, 0.0f); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Covers the screen: 300 blocks of "misc/fade/block32", 20 columns by 15
    // rows of 32 pixels, each on a new entity, both modes as given.
    static void fadeScreen(std::int32_t mode, std::int32_t extraHold);

    // Steps of the hold (in) and before it (out) for a block at (x, y).
    static std::int32_t inDistance(std::int32_t mode, float x, float y);
    static std::int32_t outDistance(std::int32_t mode, float x, float y);

    std::int32_t inMode = 1;  // sets the hold
    std::int32_t outMode = 1; // sets the delay
    enName imageBank;
    std::int32_t extraHold = 0; // steps added to the hold

    float level() const { return m_level; }
    std::int32_t delay() const { return m_delay; }
    std::int32_t hold() const { return m_hold; }

private:
    float m_x;
    float m_y;
    float m_width = 0.0f; // image 0 of the bank, pixels
    float m_height = 0.0f;
    float m_level = 0.0f; // [0, 1]: scale and opacity
    std::int32_t m_delay = 0;
    std::int32_t m_hold = 0;
};
