#include "demo/stages/StageMarkers.h"

#include "demo/hud/KorlanRacePresentation.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageSectionFaces.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"

#include <vector>

namespace
{
constexpr float kRaceLineStep = 20.0f;
constexpr float kLimitStep = KorlanStageShape::kSectionStep;
constexpr float kGridHeight = 0.63f; // m, the default car's body centre at rest
constexpr float kFinishHalfSize = 10.0f;
// The outer limits run inside the verges: a car whose middle is this near
// the roadside is against it, off the course, and the reset manager puts it
// back on the road.
constexpr float kOuterLimitInset = 1.2f; // m
constexpr float kInnerLimit = KorlanStageShape::kRoadHalfWidth;
constexpr float kOuterLimit = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth - kOuterLimitInset;

// A limit runs along the whole road, this far across it (left is +x).
struct LimitRow
{
    const char* name;
    float across; // m
};
constexpr LimitRow kLimits[] = {
    {"LeftInnerLimit", kInnerLimit},
    {"RightInnerLimit", -kInnerLimit},
    {"LeftOuterLimit", kOuterLimit},
    {"RightOuterLimit", -kOuterLimit},
};

void placeList(const char* name, const std::vector<geF3v>& positions)
{
    enMarkerList* list = enMarkerManager::instance().createList(enName(name));
    for (const geF3v& position : positions)
    {
        enMarker marker;
        marker.setPosition(position);
        list->append(marker);
    }
}

std::vector<geF3v> lineAt(const KorlanStageShape& shape, float from, float to, float distance, float step)
{
    std::vector<geF3v> line;
    for (float along = from; along <= to + 0.01f; along += step)
        line.push_back(shape.groundPoint(along, distance));
    return line;
}
} // namespace

void placeStageMarkers(const KorlanStageShape& shape)
{
    enMarkerManager::instance().clear();
    placeList("RaceLine", lineAt(shape, 0.0f, shape.raceLength(), 0.0f, kRaceLineStep));
    placeTrackCameras();
    // Square to the straight run-up, so the rows behind stay on the road; at
    // the height of a car's body on its springs, where the grid puts it.
    const float road = KorlanStageShape::kRoadHalfWidth;
    placeList("StartArea", {shape.groundPoint(0.0f, -road) + geF3v(0.0f, kGridHeight, 0.0f),
                            shape.groundPoint(0.0f, road) + geF3v(0.0f, kGridHeight, 0.0f)});
    const StageSection end = shape.sectionAt(shape.raceLength());
    const geF3v a = end.across * kFinishHalfSize, f = sectionForward(end) * kFinishHalfSize;
    placeList("FinishArea", {end.centre - a - f, end.centre - a + f, end.centre + a + f, end.centre + a - f});
    for (const LimitRow& limit : kLimits)
        placeList(limit.name, lineAt(shape, shape.firstAlong(), shape.lastAlong(), limit.across, kLimitStep));
}
