/*
 * Runs the stage's split planning from the keyboard and puts the results into eggs.
 * gaSplitTimePlanner does the arithmetic, while this code finds the egg list and race line, passes
 * the settings and stores the first time. An update in focus ends by reading the controller's egg
 * again, so a value changed only in the controller's fields does not last if that egg holds
 * another.
 */
#include "game/race/editing/EditControllergaRacePostFirstSplitTimeAI.h"

#include "core/broker/enParamNode.h"
#include "core/services/enInputDevices.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/race/editing/gaSplitTimePlanner.h"

namespace
{
constexpr const char* kFirstTimeKey = "TimeToFirstCheckpoint";
constexpr const char* kSplitPointsKey = "numberOfSplitTimePoints";
constexpr const char* kPercentageKey = "PercentageTimeChange";
// The egg that receives the first time is looked up by this fixed name, not by the controller's
// own egg name.
constexpr const char* kStartEggName = "StartSplitTime";
constexpr char kLayOutKey = 'R';
constexpr char kTimeKey = 'T';
}

std::unique_ptr<enXmlElement> EditControllergaRacePostFirstSplitTimeAI::writeParams() const
{
    // The element is named gaRacePostFirstSplitTimeAI, not kClassName. baseSpeed and
    // timeRoundingStep are neither written nor read, so they keep the controller's own values.
    auto element = std::make_unique<enXmlElement>(enName("gaRacePostFirstSplitTimeAI"));
    enParamNode node(element.get());
    node.setFloat(kFirstTimeKey, timeToFirstCheckpoint);
    node.setInt(kSplitPointsKey, splitPoints);
    node.setFloat(kPercentageKey, percentageTimeChange);
    return element;
}

void EditControllergaRacePostFirstSplitTimeAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    readEggKeys(node);
    node.getFloat(kFirstTimeKey, timeToFirstCheckpoint);
    node.getInt(kSplitPointsKey, splitPoints);
    node.getFloat(kPercentageKey, percentageTimeChange);
}

void EditControllergaRacePostFirstSplitTimeAI::update(enEntity& entity)
{
    if (removedWhenNotEditing(entity))
        return;
    if (!inFocus())
    {
        setHelp({"HELP", "Hold Down 'R' and Press Right Arrow to", "reset Split Time Markers and Times",
                 "Hold Down 'T' and Press Right Arrow to", "reset Times", "(Edit Egg to Alter Time)"});
        loadFromEgg(entity);
        return;
    }
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    // The letter is tested first, so the arrow press is not used up here while R is up and is
    // still there for the T test. With both letters held, R wins.
    if (keyboard.isCharHeld(kLayOutKey) && keyboard.isRightPressed())
    {
        // The times are worked out from the eggs in place, so the layout has to come first.
        layOutSplits();
        computeTimes();
    }
    else if (keyboard.isCharHeld(kTimeKey) && keyboard.isRightPressed())
        computeTimes();
    loadFromEgg(entity);
}

gaSplitTimePlanner::Settings EditControllergaRacePostFirstSplitTimeAI::plannerSettings() const
{
    gaSplitTimePlanner::Settings settings;
    settings.splitPoints = splitPoints;
    settings.baseSpeed = baseSpeed;
    settings.percentageTimeChange = percentageTimeChange;
    settings.roundingStep = timeRoundingStep;
    settings.firstCheckpointTime = timeToFirstCheckpoint;
    return settings;
}

void EditControllergaRacePostFirstSplitTimeAI::layOutSplits()
{
    enEggList* eggs = findEggList();
    const enMarkerList* line = raceLine();
    // Both pointers may be null until canPlan has accepted them, so it must stay ahead of the
    // dereferences.
    if (!gaSplitTimePlanner::canPlan(eggs, line, splitPoints))
        return;
    gaSplitTimePlanner::layOut(*eggs, *line, plannerSettings());
}

void EditControllergaRacePostFirstSplitTimeAI::computeTimes()
{
    enEggList* eggs = findEggList();
    const enMarkerList* line = raceLine();
    if (!gaSplitTimePlanner::canPlan(eggs, line, splitPoints))
        return;
    gaSplitTimePlanner::Times times;
    // The results go into a local first, so a failed calculation leaves the field and the eggs as
    // they were.
    if (!gaSplitTimePlanner::computeTimes(*line, *eggs, plannerSettings(), times))
        return;
    // writeParams writes this field out, so it must be set before the start egg is stored. When
    // there is no start egg, the other split times are still written.
    timeToFirstCheckpoint = times.firstCheckpoint;
    if (enEgg* start = eggs->findEgg(kStartEggName))
        start->slots[0].setParams(writeParams());
    gaSplitTimePlanner::writeSplitTimes(*eggs, times);
}
