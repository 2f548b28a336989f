#pragma once

#include <string>
#include <vector>

class enFlowGrid;
class enFlowMap;

// Makes a stage's flow data from what its scene holds - the entity
// "landscape" with its compiled and source model, the marker list "RaceLine"
// and area lists placed in the editor - in two steps:
//
// 1. buildSpeedFunction: a speed grid over the landscape's box, each cell
//    how fast a car may drive there (kBlocked .. 1.0), by one of three kinds.
// 2. buildFlow: invisible objects blocked, the grid cut down to its open
//    part, marker areas blocked or opened, and the arrival times toward the
//    race line's last marker propagated into the flow grid.
//
// Editor and demo-data tool only; main thread; a build runs to its end in
// one call and the builder keeps nothing between calls. Grids belong to the
// caller.
class enFlowBuilder
{
public:
    enum Kind : int
    {
        kSimple = 0, // every cell over the landscape's box open
        kRace = 1,   // a corridor along the race line
        kRally = 2,  // ground, slope and surface rated
    };

    static constexpr const char* kRaceLineName = "RaceLine";
    static constexpr const char* kLandscapeName = "landscape";

    using Names = std::vector<std::string>;

    // Builds the speed function of the kind into the grid; any other kind
    // builds nothing and logs nothing.
    static void buildSpeedFunction(enFlowMap& speeds, float cellSize, int kind);
    // The second step (the speed grid is changed by it): true when the
    // propagation ran from a goal inside the grid.
    static bool buildFlow(enFlowMap& speeds, enFlowGrid& flow, const Names& blockedLists, const Names& openLists);

    // Blocks the cells that the landscape's "$nodraw" triangles cover.
    static void blockInvisibleObjects(enFlowMap& speeds);
    // Cuts the grid down to the box of its open cells; a grid with no open
    // cell, or open cells spanning it, stays as it was.
    static void cropSpeedGrid(enFlowMap& speeds);
    // Sets the cells inside the areas of the marker list to the value (cells
    // of row and column 0 and the last row and column of each area's box
    // excepted); logs "%d Points filled with %f". Nothing for a missing list.
    static void fillMarkerAreas(enFlowMap& speeds, const char* listName, float value);
    // The same geometry and every value.
    static void copySpeedGrid(const enFlowMap& from, enFlowMap& to);
};
