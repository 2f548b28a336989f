/*
 * Times cars against each other through a shared table of course buckets. readOwn() fixes the car
 * and visibility, start() builds the broker paths, an empty table and the line entities, and
 * update() feeds the table. passOther() and passOwn() compare a car's time with the entry already
 * in its new bucket, draw the gap and then overwrite the entry, so the comparison has to come
 * before fill(). Until start() has run, m_cars is empty and update() does nothing.
 */
#include "game/race/hud/gaHudTimeDiffsAi.h"

#include "behaviours/ui/enUILocalTexts.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr std::int32_t kTextFontText = 101;
constexpr std::int32_t kHudTimeDiffsAiMaxCars = 127;
constexpr const char* kIconSheet = "Frontend/RaceResults/SmallCarSheet";
constexpr std::int8_t kLineDrawPriority = 2;
constexpr float kLineSpacing = 15.0f;
constexpr const char* kFinishedGap = "--.--";
constexpr float kTextX = 45.0f;
constexpr float kIconX = 10.0f;
constexpr float kIconY = -4.0f;
const geF4v kAheadColour{0.5f, 1.0f, 0.5f, 1.0f};
const geF4v kBehindColour{1.0f, 0.5f, 0.5f, 1.0f};
}

gaHudTimeDiffsAi::~gaHudTimeDiffsAi()
{
    // The lines are entities of their own, so they are killed along with the widget. The refs are
    // empty if start() never ran.
    for (enEntityRef& line : m_lines)
        if (line)
            line->kill();
}

int gaHudTimeDiffsAi::bucketOf(float progress)
{
    if (!std::isfinite(progress))
        return 0;
    // Clamping before the cast keeps huge values in range. A progress of 0.5 gives 250; 1.0 gives
    // 500, which is pulled down to 499.
    const auto bucket = static_cast<long long>(std::trunc(std::clamp(progress, -1.0f, 2.0f) * kBuckets));
    return static_cast<int>(std::clamp<long long>(bucket, 0, kBuckets - 1));
}

void gaHudTimeDiffsAi::readOwn(enEntity*, const enParamNode&)
{
    // readParams() has just read the HUD number, so car and visibility must be taken before it is
    // set to 0. start() uses these copies, as a lookup by HUD number would then answer for HUD 0.
    m_car = hudCar();
    m_visible = gaRaceData::instance().getHudVisable(getHudNo());
    // The HUD is not kept: a written element always names HUD 0.
    setHudNo(0);
}

void gaHudTimeDiffsAi::start(enEntity& entity)
{
    if (!m_visible)
        entity.kill();
    // Bucket owners are 8-bit car indices.
    const std::int32_t cars = std::clamp(gaRaceData::instance().getNumCars(), 0, kHudTimeDiffsAiMaxCars);
    m_cars.assign(static_cast<std::size_t>(cars), CarPaths{});
    for (std::int32_t i = 0; i < cars; ++i)
    {
        CarPaths& paths = m_cars[static_cast<std::size_t>(i)];
        paths.progress = indexedPath("Race/Car%d/Progress", i);
        paths.time = indexedPath("Race/Car%d/Time", i);
        paths.rank = indexedPath("Race/Car%d/Rank", i);
        paths.finished = indexedPath("Race/Car%d/Finished", i);
    }
    m_textFont.setFromPath(enUILocalTexts::get().text(kTextFontText));
    m_iconSheet.setFromPath(kIconSheet);
    m_namePath = indexedPath("Settings/Player%dName", m_car + 1);
    m_buckets.assign(kBuckets, Bucket{});
    m_done = false;

    const en2d* part = entity.get2d();
    const geF44m matrix = part != nullptr ? part->matrix : geF44m::identity;
    // The lines are drawn where the widget is: a HUD laid over the whole
    // frame keeps them there, not drawn again, squeezed, in each split view.
    const std::int32_t drawMode = part != nullptr ? part->drawMode : en2d::kDrawOnView;
    for (int line = 0; line < kLines; ++line)
    {
        auto* lineEntity = new enEntity;
        auto linePart = std::make_unique<en2d>();
        linePart->flags = static_cast<std::uint8_t>(linePart->flags | en2d::kVisible);
        linePart->matrix = matrix;
        linePart->drawMode = drawMode;
        // Offsets the lines by 0, -15 and -30 in y from the widget.
        linePart->matrix.m[3][1] -= kLineSpacing * static_cast<float>(line);
        lineEntity->set2d(std::move(linePart));
        lineEntity->setDrawPriority(kLineDrawPriority);
        m_lines[static_cast<std::size_t>(line)] = lineEntity;
    }
    drawLine(kAheadLine, kNobody, 0.0f);
    drawLine(kBehindLine, kNobody, 0.0f);
    drawLine(kOwnLine, m_car, 0.0f);
}

void gaHudTimeDiffsAi::drawLine(int line, std::int32_t car, float gap)
{
    // Recorded even when the line has no part to draw on, so that emptyLineIfShowing() compares
    // against the current car.
    m_lineCars[static_cast<std::size_t>(line)] = car;
    enEntity* entity = getLine(line);
    en2d* part = entity != nullptr ? entity->get2d() : nullptr;
    if (part == nullptr)
        return;
    part->clearText();
    // kNobody ends here, leaving the line blank.
    if (car < 0)
        return;
    enBroker& broker = enBroker::instance();
    const bool finished = car < static_cast<std::int32_t>(m_cars.size()) &&
                          broker.getBool(m_cars[static_cast<std::size_t>(car)].finished);
    part->setRunPosition(kTextX, 0.0f, 0.0f);
    part->setRunImageBank(m_textFont);
    char text[64];
    if (line == kOwnLine)
    {
        const char* name = broker.getString(m_namePath).getText();
        std::snprintf(text, sizeof text, "%s", name != nullptr ? name : "");
    }
    else
    {
        const geF4v& colour = line == kAheadLine ? kAheadColour : kBehindColour;
        part->setRunColour(colour.x, colour.y, colour.z, colour.w);
        // The sign comes from the line and not from the gap: 1.5 reads "-1.50" on the ahead line
        // and "+1.50" on the behind line.
        if (finished)
            std::snprintf(text, sizeof text, "%s", kFinishedGap);
        else
            std::snprintf(text, sizeof text, line == kAheadLine ? "-%1.2f" : "+%1.2f",
                static_cast<double>(std::fabs(gap)));
    }
    part->appendText(text);
    part->setRunPosition(kIconX, kIconY, 0.0f);
    part->setRunImageBank(m_iconSheet);
    // Back to white, so that the icon does not take on the colour of the gap.
    part->setRunColour(1.0f, 1.0f, 1.0f, 1.0f);
    const std::int32_t image = gaPlayerState::instance().getCar(gaRaceData::instance().getCarId(car)).image;
    part->appendCode(static_cast<std::uint16_t>(image));
}

void gaHudTimeDiffsAi::emptyLineIfShowing(int line, std::int32_t car)
{
    if (getLineCar(line) == car)
        drawLine(line, kNobody, 0.0f);
}

void gaHudTimeDiffsAi::fill(int from, int to, float time, std::int32_t car)
{
    // A car can cross several buckets in one step: going from 10 to 13 writes 11, 12 and 13 with
    // the same time.
    for (int b = from; b <= to; ++b)
        m_buckets[static_cast<std::size_t>(b)] = {time, static_cast<std::int8_t>(car)};
}

bool gaHudTimeDiffsAi::reachNewBucket(CarPaths& paths, int& old)
{
    const float progress = enBroker::instance().getFloat(paths.progress);
    // Written so that a NaN progress reaches nothing; past the last bucket
    // (at the finish) nothing is new either.
    if (!(std::trunc(progress * kBuckets) > static_cast<float>(paths.lastBucket)))
        return false;
    const int bucket = bucketOf(progress);
    if (bucket <= paths.lastBucket)
        return false;
    // lastBucket only rises, so a stretch driven again after turning back does not count twice.
    old = paths.lastBucket;
    paths.lastBucket = bucket;
    return true;
}

void gaHudTimeDiffsAi::passOther(std::int32_t car)
{
    CarPaths& paths = m_cars[static_cast<std::size_t>(car)];
    int old = 0;
    if (!reachNewBucket(paths, old))
        return;
    const int bucket = paths.lastBucket;
    const float time = enBroker::instance().getFloat(paths.time);
    // This refers into the table, so it must be used before fill() overwrites the entry.
    const Bucket& reached = m_buckets[static_cast<std::size_t>(bucket)];
    // If a third car got here after the own car, the entry is no longer the own car's and the
    // behind line stays as it was.
    if (reached.car == m_car)
    {
        // The own car's buckets hold minus its time, so this is the gap.
        drawLine(kBehindLine, car, time + reached.time);
        // The car may have been shown as ahead until now, and it must not stand on both lines.
        emptyLineIfShowing(kAheadLine, car);
    }
    fill(old + 1, bucket, time, car);
}

void gaHudTimeDiffsAi::passOwn()
{
    CarPaths& paths = m_cars[static_cast<std::size_t>(m_car)];
    int old = 0;
    if (!reachNewBucket(paths, old))
        return;
    const int bucket = paths.lastBucket;
    const float time = enBroker::instance().getFloat(paths.time);
    const Bucket& reached = m_buckets[static_cast<std::size_t>(bucket)];
    // This is never the own car, which has filled buckets only up to its previous one. A value of
    // -1 means that no car has been here yet, so the ahead line is emptied.
    if (reached.car >= 0)
    {
        const std::int32_t ahead = reached.car;
        drawLine(kAheadLine, ahead, time - reached.time);
        emptyLineIfShowing(kBehindLine, ahead);
        // In last place nobody is behind, so whatever the behind line still shows is out of date.
        if (enBroker::instance().getInt(paths.rank) == static_cast<std::int32_t>(m_cars.size()))
            drawLine(kBehindLine, kNobody, 0.0f);
    }
    else
    {
        drawLine(kAheadLine, kNobody, 0.0f);
    }
    // Stored negated so that passOther() gets the gap by adding: 61.5 + -60.0 is 1.5.
    fill(old + 1, bucket, -time, m_car);
    drawLine(kOwnLine, m_car, 0.0f);
}

void gaHudTimeDiffsAi::update(enEntity&)
{
    if (m_done || m_car < 0 || m_car >= static_cast<std::int32_t>(m_cars.size()))
        return;
    if (enBroker::instance().getBool(m_cars[static_cast<std::size_t>(m_car)].finished))
    {
        m_done = true;
        drawLine(kAheadLine, kNobody, 0.0f);
        drawLine(kBehindLine, kNobody, 0.0f);
        return;
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(m_cars.size()); ++i)
        if (i != m_car)
            passOther(i);
    // The own car goes last, so a car that reaches the same bucket in this step is already in the
    // table and is taken as ahead.
    passOwn();
}
