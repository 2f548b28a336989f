#pragma once
// The stage tools of the first-checkpoint edit controller: lays the split
// eggs out evenly along the race line, and times each section from its
// length and how much it turns. Works on one egg list and the race line;
// with fewer than three markers or split points outside 1 to 9 it does
// nothing.

#include <string>
#include <vector>

class enEggList;
class enMarkerList;
struct geF3v;

class gaSplitTimePlanner
{
public:
    static constexpr int kFewestMarkers = 3;
    static constexpr int kMostSplits = 9; // one digit in the egg names

    struct Settings
    {
        int splitPoints = 3;
        float baseSpeed = 25.9f;              // units per second
        float percentageTimeChange = 100.0f;
        float roundingStep = 5.0f;
        float firstCheckpointTime = 110.0f;   // written by layOut before the times replace it
    };

    // What computeTimes found: the rounded time to the first checkpoint and
    // each split's rounded extra time.
    struct Times
    {
        float firstCheckpoint = 0.0f;
        std::vector<float> extra;
    };

    static bool canPlan(const enEggList* eggs, const enMarkerList* line, int splitPoints);
    // The marker split j goes to: (j + 1) M / (N + 1).
    static int splitMarker(int split, int splitPoints, int markerCount);
    // The next multiple of the step above x: step trunc((x + step) / step).
    static float roundUp(float x, float step);
    static std::string splitEggName(int split);

    // Empties the list and makes "StartSplitTime", the split eggs and their boards.
    static bool layOut(enEggList& eggs, const enMarkerList& line, const Settings& settings);
    // False, changing nothing, when a split egg or its race-line marker is missing.
    static bool computeTimes(const enMarkerList& line, const enEggList& eggs, const Settings& settings,
                             Times& times);
    // Writes the split eggs' new elements (keeping each radius).
    static void writeSplitTimes(enEggList& eggs, const Times& times);

private:
    // The unit direction from marker k to marker k - 1; for 0 from marker 2 to marker 0.
    static geF3v turnDirection(const enMarkerList& line, int k);
};
