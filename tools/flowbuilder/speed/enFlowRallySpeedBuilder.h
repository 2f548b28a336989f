#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enMarkerPath.h"
#include "tools/flowbuilder/areas/enFlowMarkerAreas.h"

#include <vector>

class enEntity;
class enFlowMap;

// The Rally speed function: every cell rated by how drivable its ground is.
// A cell off the landscape, or 60 - h or more (h the cell size) from the race
// line at ground height, is blocked; within one cell of the line it rates
// 0.98; further out its slope and roughness on the way toward the line rate
// it (slopeScore). The rating is scaled by the quality of the surface under
// the cell and kept within [0.00001, 0.98]. Where two surfaces lie over each
// other (a bridge over a road) the one nearer the race line's height counts.
//
// Per cell: up to three segment queries per height, about 3.3 x cell size
// slope samples and four nearest-point searches along the race line. Error
// and progress lines go to the log. Made for one build.
class enFlowRallySpeedBuilder
{
public:
    static constexpr const char* kLandscapeName = "landscape";
    static constexpr const char* kRaceLineName = "RaceLine";
    static constexpr const char* kBridgesName = "Bridges";
    static constexpr float kHighest = 0.98f;
    static constexpr float kCorridor = 60.0f; // world units, less one cell
    static constexpr float kSampleSpacing = 0.3f; // world units between ground samples
    // A step the search takes is at least this smooth.
    static constexpr float kSmoothEnough = 0.5f;
    static constexpr int kMostStepHalvings = 8;

    // Ground samples along a segment: about every 0.3 units from its start
    // toward its end (the end itself not among them), each at ground height,
    // with the mean slope and curvature over the inner ones (0 over none).
    struct GroundSegment
    {
        std::vector<geF3v> samples;
        float meanSlope = 0.0f;     // rise over horizontal run
        float meanCurvature = 0.0f; // per world unit
    };

    enFlowRallySpeedBuilder() = default;
    virtual ~enFlowRallySpeedBuilder() = default;

    enFlowRallySpeedBuilder(const enFlowRallySpeedBuilder&) = delete;
    enFlowRallySpeedBuilder& operator=(const enFlowRallySpeedBuilder&) = delete;

    void build(enFlowMap& grid, float cellSize);

    // In [0.00001, 0.98].
    float speedAt(const geF3v& p);
    // The ground height under the point; top without ground.
    float heightAt(const geF3v& p);
    // How drivable the ground is from p one cell toward the race line.
    float slopeScore(const geF3v& p);
    bool isOnLandscape(const geF3v& p) const;
    // The horizontal distance to the race line; the line's height there
    // becomes the one heightAt compares layers with.
    float distanceToRaceLine(const geF3v& p);
    // The distance from the ground under p to the nearest point of the race line.
    float groundDistanceToRaceLine(const geF3v& p);
    // Unit horizontal directions toward and away from the race line's nearest
    // point; zero on the line.
    geF3v towardRaceLine(const geF3v& p);
    geF3v awayFromRaceLine(const geF3v& p);
    GroundSegment groundSegment(const geF3v& from, const geF3v& to);
    // 1 - (|mean curvature| x 10 + |mean slope|): 1 on level ground, less
    // (down to below 0) the steeper and more uneven the segment.
    static float smoothness(const GroundSegment& segment);
    // The farthest point toward the target a smooth enough segment reaches:
    // the target itself, or the search again toward the halfway point, at most
    // kMostStepHalvings times; the start when none is smooth enough.
    geF3v stepToward(const geF3v& from, const geF3v& to, int halvings = kMostStepHalvings);

private:
    float cellSize() const;
    // The surface quality under the point, from the surface table.
    float qualityAt(const geF3v& p) const;

    float m_top = 0.0f;    // highest y of the landscape + 1
    float m_bottom = 0.0f; // lowest y of the landscape - 1
    enFlowMap* m_grid = nullptr;
    enMarkerPath m_raceLine;
    enEntity* m_landscape = nullptr; // not owned; found at the build's start
    enFlowMarkerAreas m_bridges;     // looked up; the rating does not use it
};
