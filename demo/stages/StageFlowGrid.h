#pragma once
// A stage's flow grids, the drivers' data set: a speed grid that opens the
// road and its verges, and the flow that runs over them from the run-out
// back to the start.

#include <string>

class KorlanStageShape;
struct StageDescription;

// The name of the stage's flow grids (files under DataScene, the drivers' data set).
std::string raceStageFlowDataSet(const StageDescription& stage);

// Writes the grids as the base name's ".sf", ".fl" and ".sfl" files.
bool writeStageFlowGrids(const std::string& base, const KorlanStageShape& shape);
