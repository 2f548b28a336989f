/*
 * Draws a random counter and lays its digits out as a row behind a moving head. The constructor
 * fixes speed, life, axes and digit order and takes the entities. Each update first draws the
 * current digits, then adds the increment, refreshes the digits and moves the head, so a new value
 * shows one update later. The destructor returns the entities.
 */
#include "game/frontend/effects/gaFEEffectNumberStrip.h"

#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/effects/gaFEEffect.h"
#include "game/frontend/effects/gaFEEffectCrossing.h"
#include "game/frontend/effects/gaFEEffectRandom.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <cmath>

namespace
{
constexpr const char* kNumbersBank = "Frontend/Effects/numbers";
constexpr float kAlpha = 0.15f;
constexpr float kCharacterSide = 40.0f; // 2D units at scale 1
using gaFrontendSharedNames::kScreenWidth;
using gaFrontendSharedNames::kScreenHeight;
using gaFrontendSharedNames::kSmallestMotion;
// Vertical strips: within 200 units of the left edge or 150 of the right.
constexpr float kLeftBand = 200.0f;
constexpr float kRightBand = 150.0f;

std::int32_t powerOfTen(std::int32_t exponent)
{
    // An int32 holds powers of ten up to exponent 9; the callers here pass at most 8.
    std::int32_t value = 1;
    for (std::int32_t i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}
} // namespace

gaFEEffectNumberStrip::gaFEEffectNumberStrip(gaFEEffectPool& pool, gaFEEffectRandom& random, bool horizontal,
                                             bool forward, float depth, float fraction)
    : m_pool(pool)
{
    const std::int32_t count = random.getIntRange(3, 9);
    m_value = random.getIntRange(0, powerOfTen(count));
    for (std::int32_t i = 0; i < count; ++i)
        m_digits.push_back(random.getIntRange(0, 10));
    std::int32_t gapCount = 0;
    for (std::int32_t i = 0; i + 1 < count; ++i)
    {
        m_gaps.push_back(random.coinFlip());
        gapCount += m_gaps.back() ? 1 : 0;
    }
    m_increment = random.getIntRange(0, powerOfTen(count / 2));
    const std::int32_t places = count + gapCount;

    m_scale = 10.0f / depth;
    const float speed = 20.0f / depth;
    const float size = kCharacterSide * m_scale;
    const float low = -size / 2.0f;
    const float highX = kScreenWidth + size / 2.0f;
    const float highY = kScreenHeight + size / 2.0f;
    const float spacing = 500.0f / depth;

    gaFEEffectCrossing crossing = gaFEEffectCrossing::make(horizontal, forward, speed, spacing,
                                                           static_cast<float>(places - 1), low, highX, highY);
    if (horizontal)
        crossing.position.y = low + (highY - low) * fraction;
    else
        crossing.position.x = fraction > 0.5f ? low + (fraction - 0.5f) * 2.0f * kLeftBand
                                              : highX - fraction * 2.0f * kRightBand;
    m_position = crossing.position;
    m_velocity = crossing.velocity;
    if (crossing.distance == 0.0f)
    {
        // Nothing has been acquired yet, so the strip ends without shapes and update leaves at
        // once.
        m_finished = true;
        return;
    }
    // At depth 5, three digits without gaps going across 640 units travel 720 + 200 at 4 per
    // update, a life of 230.
    m_life = static_cast<std::int32_t>(crossing.distance / speed);
    m_trail = crossing.trailStep(spacing);
    const float squared = m_velocity.lengthSquared();
    if (squared > kSmallestMotion)
        m_xAxis = m_velocity * m_scale / std::sqrt(squared);
    // The sign of x decides for a strip going across; the small share of y decides for one going
    // up or down, where x is 0.
    m_reversed = (0.1f * m_xAxis.y + m_xAxis.x) < 0.0f;
    if (m_reversed)
        m_xAxis = -m_xAxis;
    m_yAxis = geF3v(-m_xAxis.y, m_xAxis.x, 0.0f);
    m_bank.setFromPath(kNumbersBank);
    m_pool.acquire(gaFEEffectPool::kDigit, count, m_entities);
    // Overwrites the random digits from the lowest place up, so a counter shorter than the strip
    // leaves random digits in the high places.
    setDigits(m_value);
}

gaFEEffectNumberStrip::~gaFEEffectNumberStrip()
{
    m_pool.release(gaFEEffectPool::kDigit, m_entities);
}

void gaFEEffectNumberStrip::setDigits(std::int64_t value)
{
    const std::size_t count = m_digits.size();
    for (std::size_t i = 0; i < count && value != 0; ++i)
    {
        // With three digits 1004 is stored as 4, 0, 0, the head taking the lowest, or as 0, 0, 4
        // when reversed; the leading 1 is dropped.
        m_digits[m_reversed ? count - 1 - i : i] = static_cast<std::int32_t>(value % 10);
        value /= 10;
    }
}

void gaFEEffectNumberStrip::update()
{
    if (m_finished)
        return;
    geF3v at = m_position;
    const std::size_t count = m_digits.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        enEntity* entity = i < m_entities.size() ? m_entities[i].get() : nullptr;
        if (en2d* part = entity ? entity->get2d() : nullptr)
        {
            part->clearText();
            part->setRunImageBank(m_bank);
            part->appendCode(static_cast<std::uint16_t>('0' + m_digits[i]));
        }
        gaFEEffect::place(entity, kAlpha, m_xAxis, m_yAxis, m_scale, at);
        // A gap doubles the step to the next digit, which is why each gap counted as a place in
        // the travel.
        if (i + 1 < count && m_gaps[i])
            at += m_trail;
        at += m_trail;
    }
    // m_updates starts at 0, so this holds in the second update alone, after the entities have
    // been placed twice.
    if (m_updates == 1)
        gaFEEffect::markEntities(m_entities);
    ++m_updates;
    m_value += m_increment;
    setDigits(m_value);
    m_position += m_velocity;
    --m_life;
    m_finished = m_life <= 0;
}
