#pragma once
// A stage's model: the road, verges and land in the land database and the
// BSP; the roadside and the world's edge in the BSP only; gantries, trees
// and the land around drawn only.

#include <string>

class KorlanStageShape;

// The world's edge stands this high over the road: no car climbs it.
constexpr float kStageEdgeHeight = 3.0f; // m

bool writeStageModel(const std::string& path, const KorlanStageShape& shape);
