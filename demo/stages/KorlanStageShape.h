#pragma once
// A stage's road as sections every few metres: its middle (with the height
// of the crests and dips), the unit direction across it and the surface,
// made from a stage description by walking its pieces. A straight run-up
// before the start line holds the grid; a straight run-out after the finish
// lets the finished cars stop. Plain values: cheap to make, about one
// section per 5 m of road.

#include "core/geometry/geF3v.h"
#include "demo/stages/KorlanStageTable.h"

#include <vector>

struct StageSection
{
    float along = 0.0f; // m from the start line
    geF3v centre;       // the road's middle, at its surface
    geF3v across;       // unit, horizontal, towards +x when the road runs along +z
    StageSurface surface = StageSurface::tarmac;
};

// The box on the ground plane that holds the road's middle from the start
// of the run-up to the end of the run-out.
struct StageArea
{
    float minX = 0.0f, minZ = 0.0f; // m
    float maxX = 0.0f, maxZ = 0.0f; // m
};

class KorlanStageShape
{
public:
    static constexpr float kSectionStep = 5.0f;     // m
    static constexpr float kRunUp = 70.0f;          // m; the grid of eight cars, 8 m a row, fits on it
    static constexpr float kRunOut = 240.0f;        // m; finished cars brake to a stop on it
    static constexpr float kRoadHalfWidth = 4.5f;   // m
    static constexpr float kVergeWidth = 3.0f;      // m
    static constexpr float kRoadsideWidth = 1.5f;   // m; wall, fence or bank, outside the verge: thick enough
                                                    // that a hull pressed into it never comes out beyond
    static constexpr float kLandWidth = 12.0f;      // m of land beyond the roadside
    static constexpr float kEdgeThickness = 3.0f;   // m; the world's edge, beyond the land

    explicit KorlanStageShape(const StageDescription& stage);

    const StageDescription& stage() const { return m_stage; }
    const std::vector<StageSection>& sections() const { return m_sections; }
    // The race's length: start line to finish line.
    float raceLength() const { return m_raceLength; }
    float firstAlong() const { return -kRunUp; }
    float lastAlong() const { return m_raceLength + kRunOut; }
    const StageArea& area() const { return m_area; }

    // The section at the distance along the road (clamped to the road),
    // between the two nearest by their straight blend.
    StageSection sectionAt(float along) const;
    // The point at the distance along and across the road, at the road's height.
    geF3v groundPoint(float along, float across) const;
    // Distance from the road's middle to the far side of the world's edge.
    static constexpr float reach()
    {
        return kRoadHalfWidth + kVergeWidth + kRoadsideWidth + kLandWidth + kEdgeThickness;
    }
    // The least distance between two parts of the road that are not one
    // stretch (farther apart along it than they lie in space by a good margin):
    // twice reach() or more keeps the roadsides of two legs apart.
    float closestLegs() const;

private:
    const StageDescription& m_stage;
    std::vector<StageSection> m_sections;
    float m_raceLength = 0.0f;
    StageArea m_area;
};
