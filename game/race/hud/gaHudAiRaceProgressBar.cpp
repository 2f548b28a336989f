/*
 * Builds the bar at start as a string of image codes on its 2D part, measures it from the frame
 * sizes in the image bank and shifts the part so that the bar is centred. The centre, the width of
 * the middle pieces and a mean height go to gaRaceData, where the progress markers read them in
 * their own start(), so this one has to run first.
 */
#include "game/race/hud/gaHudAiRaceProgressBar.h"

#include "core/broker/enParamNode.h"
#include "core/graphics/enImageBankData.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr const char* kCentrePiecesKey = "No of Center Pieces inBar";
constexpr std::int32_t kPieceKinds = 3;
// Wider than any screen with the smallest piece; a layout's count is held to it.
constexpr std::int32_t kMostCentrePieces = 512;

enImageBankData::FrameSize frameOf(const enImageBankData* bank, std::uint16_t code)
{
    // A missing bank or frame yields a default size, so start() can add up the sizes without a
    // check of its own.
    const enImageBankData::Frame* frame = bank != nullptr ? bank->findFrame(code) : nullptr;
    return frame != nullptr ? frame->size : enImageBankData::FrameSize{};
}
}

void gaHudAiRaceProgressBar::writeOwn(enParamNode& node) const
{
    node.setInt(kCentrePiecesKey, m_centrePieces);
}

void gaHudAiRaceProgressBar::readOwn(enEntity*, const enParamNode& node)
{
    node.getInt(kCentrePiecesKey, m_centrePieces);
    // Keeps a negative count from the parameters out of the width and bounds the loop in start().
    m_centrePieces = std::clamp(m_centrePieces, 0, kMostCentrePieces);
}

void gaHudAiRaceProgressBar::start(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (part == nullptr)
        return;
    part->clearText();
    part->appendCode(kLeftEnd);
    for (std::int32_t i = 0; i < m_centrePieces; ++i)
        part->appendCode(kCentrePiece);
    part->appendCode(kRightEnd);

    const enImageBankData* bank = part->getImageBankData();
    const enImageBankData::FrameSize left = frameOf(bank, kLeftEnd);
    const enImageBankData::FrameSize centre = frameOf(bank, kCentrePiece);
    const enImageBankData::FrameSize right = frameOf(bank, kRightEnd);
    // Worked out in 64 bits, so the product cannot overflow. With 40 pieces 4 wide and ends 6
    // wide, the markers get 160 while the bar is centred by its full 172.
    const std::int64_t centreWidth = std::int64_t{centre.width} * m_centrePieces;
    const std::int64_t width = centreWidth + left.width + right.width;

    // Copied before the shift below, so the markers get the centre and not the left edge.
    const geF3v position = part->matrix.row(3);
    part->matrix.m[3][0] -= static_cast<float>(width / 2);
    gaRaceData& race = gaRaceData::instance();
    race.setHudProgressBarPosition(position);
    race.setHudProgressBarWidth(static_cast<float>(centreWidth));
    race.setHudProgressBarHeight(
        static_cast<float>((std::int64_t{left.height} + centre.height + right.height) / kPieceKinds));
}
