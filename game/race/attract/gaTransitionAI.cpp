/*
 * Covers the screen with a grid of blocks, each on its own entity and none aware of the others.
 * start turns a block's position into a delay and a hold through the timing table, and update
 * spends first the delay, then the hold, then shrinks the block until it removes its entity. The
 * sweep comes only from these counts differing between blocks. Modes, extra hold and image bank
 * must be set before setAI, because start reads them then.
 */
#include "game/race/attract/gaTransitionAI.h"

#include "core/graphics/enImageBankData.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
constexpr float kScreenCentreX = 320.0f;
constexpr float kScreenCentreY = 240.0f;
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
constexpr std::int8_t kBlockDrawPriority = 0;
// The last column and row start one block short of the edge: 640 - 32 and 480 - 32.
constexpr int kLastBlockX = 608;
constexpr int kLastBlockY = 448;

// Where each timing mode measures from, and its factors.
struct Timing
{
    float fromX, fromY; // pixels
    float scale;
    float inFactor;  // to the hold
    float outFactor; // to the delay
};
constexpr std::int32_t kModeCount = 3;
// Indexed by mode, so the order of the rows is the meaning of the mode numbers.
constexpr std::array<Timing, kModeCount> kTimings{{
    {kScreenCentreX, kScreenCentreY, 0.5f, 0.125f, 0.125f}, // from the centre
    {kScreenWidth, kScreenHeight, 0.25f, 0.027777778f, 0.05f}, // from the bottom-right corner
    {0.0f, 0.0f, 0.25f, 0.125f, 0.0625f}, // from the top-left corner
}};

// Halves to the even neighbour, as the rounding mode in force gives them.
std::int32_t nearest(float value)
{
    return static_cast<std::int32_t>(std::nearbyint(value));
}

// nearest(|dx × scale| × factor) + nearest(|dy × scale| × factor), dx and dy
// from the mode's point; 0 for a mode that does not exist.
std::int32_t distance(std::int32_t mode, float x, float y, float Timing::*factor)
{
    if (mode < 0 || mode >= kModeCount)
        return 0;
    const Timing& t = kTimings[static_cast<std::size_t>(mode)];
    // Each axis is rounded before the sum. For the hold of block (0, 0) in mode 1, 160 × 0.0278
    // gives 4 and 120 × 0.0278 gives 3, so 7, where rounding the sum of 7.78 would give 8.
    return nearest(std::fabs((x - t.fromX) * t.scale) * (t.*factor)) +
           nearest(std::fabs((y - t.fromY) * t.scale) * (t.*factor));
}
} // namespace

gaTransitionAI::gaTransitionAI(float x, float y) : enAI(enName(kClassName)), m_x(x), m_y(y) {}

void gaTransitionAI::fadeScreen(std::int32_t mode, std::int32_t extraHold)
{
    enName image;
    image.setFromPath(kBlockImage);
    for (int x = 0; x <= kLastBlockX; x += kBlockSize)
    {
        for (int y = 0; y <= kLastBlockY; y += kBlockSize)
        {
            auto block = std::make_unique<gaTransitionAI>(static_cast<float>(x), static_cast<float>(y));
            block->inMode = mode;
            block->outMode = mode;
            block->extraHold = extraHold;
            block->imageBank = image;
            // The entity manager owns the block from here.
            (new enEntity)->setAI(0, std::move(block));
        }
    }
}

std::int32_t gaTransitionAI::inDistance(std::int32_t mode, float x, float y)
{
    return distance(mode, x, y, &Timing::inFactor);
}

std::int32_t gaTransitionAI::outDistance(std::int32_t mode, float x, float y)
{
    return distance(mode, x, y, &Timing::outFactor);
}

void gaTransitionAI::start(enEntity& entity)
{
    auto part = std::make_unique<en2d>();
    entity.setDrawPriority(kBlockDrawPriority);
    part->flags = static_cast<std::uint8_t>(part->flags | en2d::kVisible);
    part->drawMode = en2d::kDrawOnFrame;
    part->setRunImageBank(imageBank);
    part->appendCode(0);

    m_level = 0.0f;
    // A block needs four hold steps to reach full size, and with a hold of 0 it would be removed
    // as soon as its delay is over; extraHold keeps the blocks nearest the mode's point on screen.
    m_hold = inDistance(inMode, m_x, m_y) + extraHold;
    m_delay = outDistance(outMode, m_x, m_y);

    m_width = 0.0f;
    m_height = 0.0f;
    // Without an image the size stays 0 and the block is simply placed at its corner.
    if (const enImageBankData* bank = part->getImageBankData(); bank != nullptr && bank->frameCount() > 0)
    {
        m_width = static_cast<float>(bank->frame(0).size.width);
        m_height = static_cast<float>(bank->frame(0).size.height);
    }
    entity.set2d(std::move(part));
}

void gaTransitionAI::update(enEntity& entity)
{
    if (m_delay > 0)
        --m_delay;
    else if (m_hold > 0)
    {
        --m_hold;
        m_level += kLevelStep;
    }
    else
    {
        m_level -= kLevelStep;
        // Tested before the clamp, which would hide a negative level: from 1 the level goes 0.71,
        // 0.42, 0.13 and then below 0, so the fourth shrinking step removes the entity.
        if (m_level < 0.0f)
            entity.kill();
    }
    // Four growing steps add up to 1.16; cutting that to 1 makes the shrinking start from exactly
    // full size.
    m_level = std::clamp(m_level, 0.0f, 1.0f);

    en2d* part = entity.get2d();
    if (part == nullptr)
        return;
    geF44m placed = geF44m::identity;
    placed.m[0][0] = m_level;
    placed.m[1][1] = m_level;
    // Keeps the scaled image centred in its square: at level 0.5 a 32 pixel image at x = 0 starts
    // at 16 - 8 = 8 and ends at 24.
    placed.setPosition({m_x + m_width / 2.0f - m_width * m_level / 2.0f,
        m_y + m_height / 2.0f - m_height * m_level / 2.0f, 0.0f});
    part->matrix = placed;
    part->colour.w = m_level;
}
