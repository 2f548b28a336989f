/*
 * Draws the rank as two text runs on one 2D part: digits from an image bank, then a suffix in a
 * font of its own. start() draws once, and update() polls the broker and redraws on a change, with
 * m_rank remembering the last value taken.
 */
#include "game/race/hud/gaHudRankAi.h"

#include "behaviours/ui/enUILocalTexts.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enImageBankData.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <cstdio>

namespace
{
constexpr const char* kDigitsBank = "HUD/newhud";
constexpr std::int32_t kSuffixFontText = 502;
constexpr std::int32_t kSuffixText = 11;
constexpr std::int32_t kFirstSuffix = 19;
constexpr std::int32_t kZeroSuffix = 29;
constexpr std::int8_t kRankDrawPriority = 2;
constexpr float kSuffixLeftShift = 5.0f;
constexpr float kSuffixRaise = 3.0f;
}

std::int32_t gaHudRankAi::suffixVariant(std::int32_t rank)
{
    // The variant follows the last digit: 1 gives 20, 3 gives 22 and 10 gives 19, while rank 0 has
    // a variant of its own, 29.
    return rank == 0 ? kZeroSuffix : kFirstSuffix + rank % 10;
}

void gaHudRankAi::start(enEntity& entity)
{
    m_rankPath = indexedPath("Race/Car%d/Rank", hudCar());
    m_digits.setFromPath(kDigitsBank);
    m_suffixFont.setFromPath(enUILocalTexts::get().text(kSuffixFontText));
    entity.setDrawPriority(kRankDrawPriority);
    entity.setName(enName(kEntityName));
    // Has to match what is drawn here, because update() skips an equal rank: a car that is first
    // from the outset is never redrawn.
    m_rank = 1;
    if (en2d* part = entity.get2d())
        draw(*part, m_rank);
}

void gaHudRankAi::update(enEntity& entity)
{
    const std::int32_t rank = enBroker::instance().getInt(m_rankPath);
    if (rank == m_rank)
        return;
    m_rank = rank;
    if (en2d* part = entity.get2d())
        draw(*part, rank);
}

void gaHudRankAi::draw(en2d& part, std::int32_t rank) const
{
    part.clearText();
    part.setRunPosition(0.0f, 0.0f, 0.0f);
    part.setRunImageBank(m_digits);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", rank);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (const enImageBankData* bank = part.getImageBankData())
        bank->measureText(digits, width, height);
    part.appendText(digits);
    // The suffix starts 5 units before the measured end of the digits, so a width of 40 puts it at
    // 35. Without bank data the width stays 0.
    part.setRunPosition(static_cast<float>(width) - kSuffixLeftShift, kSuffixRaise, 0.0f);
    part.setRunImageBank(m_suffixFont);
    part.appendText(enUILocalTexts::get().textVariant(kSuffixText, suffixVariant(rank)));
}
