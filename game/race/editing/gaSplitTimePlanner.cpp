/*
 * Spreads split eggs evenly along the race line and works out a time for each section between
 * them. layOut empties the egg list and rebuilds it with a start egg, the splits and their boards,
 * giving the splits a stock extra time. computeTimes later finds the split eggs by name, cuts the
 * line near their positions and turns length and turning into rounded seconds, which
 * writeSplitTimes puts into the eggs. No state is kept between calls: the steps meet through the
 * egg names and the Times value, so the split eggs must exist before they can be timed.
 */
#include "game/race/editing/gaSplitTimePlanner.h"

#include "core/broker/enParamNode.h"
#include "core/geometry/geF3v.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enMarker.h"
#include "framework/entities/enMarkerList.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/race/editing/gaRaceEditController.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
constexpr const char* kSplitTimePlannerStartEggName = "StartSplitTime";
constexpr const char* kFirstCheckpointClass = "gaRacePostFirstSplitTimeAI";
constexpr const char* kSplitClass = "gaRaceSplitTimeAI";
constexpr const char* kBoardModel = "misc/checkpoints/checkpoint";
constexpr const char* kSplitTimePlannerFirstTimeKey = "TimeToFirstCheckpoint";
constexpr const char* kSplitTimePlannerSplitIdKey = "Split Time ID";
constexpr const char* kSplitTimePlannerRadiusKey = "Radius";
constexpr const char* kSplitTimePlannerExtraTimeKey = "ExtraTime";
// A fresh split's starting values. writeSplitTimes later replaces the extra time but carries the
// radius over.
constexpr float kLaidOutRadius = 10.0f;
constexpr float kLaidOutExtraTime = 90.0f;
constexpr int kBoardsPerSplit = 4;
// A direction this short (squared) counts as none.
constexpr float kShortestDirection = 1.1920929e-7f;

std::unique_ptr<enXmlElement> splitElement(int split, float radius, float extraTime)
{
    auto element = std::make_unique<enXmlElement>(enName(kSplitClass));
    enParamNode node(element.get());
    node.setInt(kSplitTimePlannerSplitIdKey, split);
    node.setFloat(kSplitTimePlannerRadiusKey, radius);
    node.setFloat(kSplitTimePlannerExtraTimeKey, extraTime);
    return element;
}

enEgg& addEgg(enEggList& eggs, const std::string& name, const geF3v& at)
{
    enEgg& egg = *enEgg::constructInList(eggs);
    egg.name = enName(name.c_str());
    egg.matrix3d.setPosition(at);
    return egg;
}
}

bool gaSplitTimePlanner::canPlan(const enEggList* eggs, const enMarkerList* line, int splitPoints)
{
    // The count of markers matters because turnDirection reads marker 2 for the first direction.
    // The null tests come first, so either pointer may be null.
    return eggs && line && line->getCount() >= kFewestMarkers && splitPoints >= 1 && splitPoints <= kMostSplits;
}

int gaSplitTimePlanner::splitMarker(int split, int splitPoints, int markerCount)
{
    // Integer division drops the fraction: 20 markers and 2 splits give markers 6 and 13. As split
    // + 1 is at most splitPoints, the result stays below markerCount.
    return (split + 1) * markerCount / (splitPoints + 1);
}

float gaSplitTimePlanner::roundUp(float x, float step)
{
    // A value already on a multiple still moves up a whole step: with step 5, 81 gives trunc(17.2)
    // = 17 and so 85, while 85 gives 18 and so 90.
    return step * std::trunc((x + step) / step);
}

std::string gaSplitTimePlanner::splitEggName(int split)
{
    return "SplitTime" + std::to_string(split);
}

geF3v gaSplitTimePlanner::turnDirection(const enMarkerList& line, int k)
{
    const geF3v d = k == 0 ? line.get(0).getPosition() - line.get(2).getPosition()
                           : line.get(k - 1).getPosition() - line.get(k).getPosition();
    // Markers on the same spot have no direction; a zero vector avoids dividing by a zero length
    // and makes the dot products with it 0.
    return d.lengthSquared() <= kShortestDirection ? geF3v{} : normalised(d);
}

bool gaSplitTimePlanner::layOut(enEggList& eggs, const enMarkerList& line, const Settings& settings)
{
    // Checked before the list is cleared, so a refused plan leaves the existing eggs alone.
    if (!canPlan(&eggs, &line, settings.splitPoints))
        return false;
    const int count = line.getCount();
    // The whole line's turning, with the first direction not made a unit vector.
    float turning = 0.0f;
    geF3v previous = line.get(0).getPosition() - line.get(2).getPosition();
    for (int k = 1; k < count; ++k)
    {
        const geF3v u = turnDirection(line, k);
        turning += dot(u, previous);
        previous = u;
    }
    // This figure goes to the log alone; neither the layout nor the times use it.
    logPrintf("Twistiness of track %2.5f\n", double(0.5f * (1.0f - turning / float(count))));

    eggs.clear();
    logPrintf("Creating New Split Time Eggs.\n");
    enEgg& start = addEgg(eggs, kSplitTimePlannerStartEggName, geF3v{});
    start.slots[0].name = enName(kFirstCheckpointClass);
    auto startParams = std::make_unique<enXmlElement>(enName(kFirstCheckpointClass));
    enParamNode(startParams.get()).setFloat(kSplitTimePlannerFirstTimeKey, settings.firstCheckpointTime);
    start.slots[0].setParams(std::move(startParams));

    enName boardModel;
    boardModel.setFromPath(kBoardModel);
    for (int j = 0; j < settings.splitPoints; ++j)
    {
        const geF3v at = line.get(splitMarker(j, settings.splitPoints, count)).getPosition();
        const std::string name = splitEggName(j);
        enEgg& split = addEgg(eggs, name, at);
        split.slots[0].name = enName(kSplitClass);
        split.slots[0].setParams(splitElement(j, kLaidOutRadius, kLaidOutExtraTime));
        // The boards start on the split's own position, named after it with a number: SplitTime0-0
        // to SplitTime0-3.
        for (int k = 0; k < kBoardsPerSplit; ++k)
            addEgg(eggs, name + "-" + std::to_string(k), at).modelName3d = boardModel;
    }
    return true;
}

bool gaSplitTimePlanner::computeTimes(const enMarkerList& line, const enEggList& eggs, const Settings& settings,
                                      Times& times)
{
    if (!canPlan(&eggs, &line, settings.splitPoints))
        return false;
    const int count = line.getCount();
    const int splits = settings.splitPoints;
    // The marker index where each split ends its section. An egg nearest marker 25 gives 26, and
    // the value is at least 1.
    std::vector<int> boundary(static_cast<std::size_t>(splits));
    for (int j = 0; j < splits; ++j)
    {
        const enEgg* egg = eggs.findEgg(splitEggName(j).c_str());
        const int nearest = egg ? gaRaceEditController::nearestMarkerIndex(line, egg->matrix3d.position()) : -1;
        if (nearest < 0)
            return false;
        // One past the last marker would run off the line's distances.
        boundary[static_cast<std::size_t>(j)] = std::min(nearest + 1, count - 1);
    }

    // Distance along the line from marker 0 to each marker, so a section's length is the
    // difference of two entries.
    std::vector<float> along(static_cast<std::size_t>(count), 0.0f);
    for (int k = 1; k < count; ++k)
        along[static_cast<std::size_t>(k)] =
            along[static_cast<std::size_t>(k - 1)] + (line.get(k).getPosition() - line.get(k - 1).getPosition()).length();

    // There is one section more than there are splits: section 0 runs up to the first split, the
    // last one from the last split to the end of the line.
    std::vector<float> sums(static_cast<std::size_t>(splits + 1), 0.0f);
    std::vector<int> counts(static_cast<std::size_t>(splits + 1), 0);
    int section = 0;
    for (int k = 1; k < count; ++k)
    {
        // The dot product is 1 straight on, 0 at a right angle and -1 on a reversal. The marker is
        // counted before the section moves on, so a boundary marker belongs to the section it
        // ends.
        sums[static_cast<std::size_t>(section)] += dot(turnDirection(line, k), turnDirection(line, k - 1));
        ++counts[static_cast<std::size_t>(section)];
        // A loop rather than a single test, because two splits may share a boundary; both are
        // passed at that marker and the section between them stays empty. The boundaries need to
        // rise with the split number.
        while (section < splits && k == boundary[static_cast<std::size_t>(section)])
            ++section;
    }
    std::vector<float> factor(static_cast<std::size_t>(splits + 1));
    for (int i = 0; i <= splits; ++i)
    {
        const auto at = static_cast<std::size_t>(i);
        // A section without markers does not turn.
        const float twistiness = counts[at] > 0 ? 0.5f * (1.0f - sums[at] / float(counts[at])) : 0.0f;
        logPrintf("twistinessTotal[%d] of track %2.5f\n", i, double(twistiness));
        // The twistiness runs from 0 on a straight to 1 on constant reversals, so a section's time
        // is stretched by a factor between 1 and 2.
        factor[at] = 1.0f + twistiness;
    }

    const float scale = settings.percentageTimeChange / 100.0f;
    auto timeTo = [&](float distance) { return distance / settings.baseSpeed * scale; };
    std::vector<float> reach(static_cast<std::size_t>(splits));
    for (int j = 0; j < splits; ++j)
        reach[static_cast<std::size_t>(j)] = timeTo(along[static_cast<std::size_t>(boundary[static_cast<std::size_t>(j)])]);
    const float total = timeTo(along.back());

    times.firstCheckpoint = roundUp(factor[0] * reach[0], settings.roundingStep);
    times.extra.assign(static_cast<std::size_t>(splits), 0.0f);
    for (int j = 0; j < splits; ++j)
    {
        const auto at = static_cast<std::size_t>(j);
        // Split j's extra time covers the section after it, hence factor j + 1. On a straight, 250
        // units at speed 25.9 and 100 percent take 9.65, which rounds up to 10 with step 5.
        const float extra = j < splits - 1 ? factor[at + 1] * (reach[at + 1] - reach[at])
                                           : total - factor[static_cast<std::size_t>(splits)] * reach[at];
        times.extra[at] = roundUp(extra, settings.roundingStep);
    }
    return true;
}

void gaSplitTimePlanner::writeSplitTimes(enEggList& eggs, const Times& times)
{
    for (std::size_t j = 0; j < times.extra.size(); ++j)
    {
        enEgg* egg = eggs.findEgg(splitEggName(int(j)).c_str());
        if (!egg)
            continue;
        // The element is replaced whole, so the radius has to be read from the old one first;
        // without an old element it is written as 0.
        float radius = 0.0f;
        if (const enXmlElement* old = egg->slots[0].getParams())
            enParamNode(old).getFloat(kSplitTimePlannerRadiusKey, radius);
        egg->slots[0].setParams(splitElement(int(j), radius, times.extra[j]));
    }
}
