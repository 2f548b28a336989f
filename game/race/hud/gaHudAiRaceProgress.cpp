/*
 * Places a marker along the bar whose centre and width it takes from gaRaceData, so the progress
 * bar has to publish them before this start() runs. start() tries the modes in the order split,
 * finish line, car, and the first one switched on wins. Only the car mode sets m_followsCar, which
 * lets update() recompute the position from the broker; the other markers stay where start() put
 * them.
 */
#include "game/race/hud/gaHudAiRaceProgress.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"

namespace
{
constexpr const char* kUseSplitKey = "Use Split Time";
constexpr const char* kUseFinishKey = "Use Finish Line";
constexpr const char* kUseCarKey = "Use CarID";
constexpr const char* kSplitKey = "Display Split Time BK";
constexpr const char* kCarKey = "Display Car ID";
constexpr const char* kOffsetKey = "Display Car Offset";
constexpr const char* kColourKey = "ObjectColour";
constexpr const char* kGhostPlaybackKey = "Race/GhostPlayback";
constexpr const char* kGhostProgressKey = "Race/Ghost/Progress";
constexpr std::int32_t kWrittenSplit = -1;
const geF4v kGhostColour{1.0f, 1.0f, 1.0f, 0.5f};
}

gaHudAiRaceProgress::gaHudAiRaceProgress() : gaHudWidget(enName(kClassName))
{
}

void gaHudAiRaceProgress::writeOwn(enParamNode& node) const
{
    node.setBool(kUseSplitKey, m_useSplitTime);
    node.setBool(kUseFinishKey, m_useFinishLine);
    node.setBool(kUseCarKey, m_useCarId);
    // Scenes name their split by hand: a written marker never claims one.
    node.setInt(kSplitKey, kWrittenSplit);
    node.setInt(kCarKey, m_carId);
    node.setInt(kOffsetKey, m_carOffset);
    node.setVector4(kColourKey, m_colour);
}

void gaHudAiRaceProgress::readOwn(enEntity*, const enParamNode& node)
{
    node.getBool(kUseSplitKey, m_useSplitTime);
    node.getBool(kUseFinishKey, m_useFinishLine);
    node.getBool(kUseCarKey, m_useCarId);
    node.getInt(kSplitKey, m_splitIndex);
    node.getInt(kCarKey, m_carId);
    node.getInt(kOffsetKey, m_carOffset);
    node.getVector4(kColourKey, m_colour);
}

bool gaHudAiRaceProgress::placeCar(enEntity& entity, float& x)
{
    gaRaceData& race = gaRaceData::instance();
    enBroker& broker = enBroker::instance();
    // The id just after the players' cars stands for the ghost while ghost playback is on: with
    // one player, id 1 is the ghost. This is tested before the car count, so the ghost's marker is
    // kept even when no car has that id.
    const bool ghost = m_carId == race.getNumPlayers() && broker.getBool(enName(kGhostPlaybackKey));
    if (!ghost && m_carId >= race.getNumCars())
    {
        entity.kill();
        return false;
    }
    if (ghost)
    {
        m_progressPath = enName(kGhostProgressKey);
        m_colour = kGhostColour;
    }
    else
    {
        m_progressPath = indexedPath("Race/Car%d/Progress", m_carId);
        const enName colourPath = indexedPath("Race/Car%d/Colour", m_carId);
        // A colour published for the car replaces the one from the parameters; without it the
        // marker keeps its own.
        if (broker.isDefined(colourPath))
            m_colour = broker.getVector4(colourPath);
    }
    // The left end of the bar, where a progress of 0 lies, until the first update() reads the real
    // value.
    x = m_bar.x - m_width / 2.0f;
    return true;
}

void gaHudAiRaceProgress::start(enEntity& entity)
{
    gaRaceData& race = gaRaceData::instance();
    m_bar = race.getHudProgressBarPosition();
    m_width = race.getHudProgressBarWidth();
    en2d* part = entity.get2d();
    if (part == nullptr)
        return;
    float x = m_bar.x;
    float y = m_bar.y;
    if (m_useSplitTime)
    {
        const enName percentage = indexedPath("Race/SplitTime%d/Percentage", m_splitIndex);
        // A split without a percentage has no place on the bar, so its marker removes itself.
        if (enBroker::instance().isEmpty(percentage))
        {
            entity.kill();
            return;
        }
        // A fraction of the width counted from the left end: with the centre at 320, a width of
        // 200 and a percentage of 0.25, x is 50 - 100 + 320 = 270. update() uses the same formula
        // for cars, so both kinds of marker line up.
        x = enBroker::instance().getFloat(percentage) * m_width - m_width / 2.0f + m_bar.x;
    }
    else if (m_useFinishLine)
    {
        x = m_bar.x + m_width / 2.0f;
    }
    else if (m_useCarId)
    {
        // On false the entity has already been killed, so the part is left untouched and
        // m_followsCar stays off.
        if (!placeCar(entity, x))
            return;
        m_followsCar = true;
        y = m_bar.y + static_cast<float>(m_carOffset);
    }
    // With no mode switched on, x and y still hold the bar's centre and the marker is shown there.
    part->colour = m_colour;
    part->raiseAppearanceRevision();
    part->matrix.setRow(3, geF3v{x, y, m_bar.z});
    const bool visible = race.getHudVisable(getHudNo());
    part->flags = static_cast<std::uint8_t>(visible ? part->flags | en2d::kVisible : part->flags & ~en2d::kVisible);
}

void gaHudAiRaceProgress::update(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!m_followsCar || part == nullptr)
        return;
    const float progress = enBroker::instance().getFloat(m_progressPath);
    const float x = progress * m_width - m_width / 2.0f + m_bar.x;
    // The whole row is written again, so the car offset has to be added here as in start(), or the
    // marker would jump to the bar's own height.
    part->matrix.setRow(3, geF3v{x, m_bar.y + static_cast<float>(m_carOffset), m_bar.z});
}
