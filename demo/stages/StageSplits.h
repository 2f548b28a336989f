#pragma once
// The race's timing on a stage: split checkpoints on the road at set parts
// of the race, and the countdown race's time to the first.

class KorlanStageShape;
class enEggList;

void addStageSplitEggs(enEggList& list, const KorlanStageShape& shape);
