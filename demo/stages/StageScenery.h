#pragma once
// What stands beside a stage's road, drawn only: the gantries over the start
// and the finish, and the trees on the land.

class KorlanStageShape;
class StageModelBuilder;

// Two posts beyond the verges and a beam over the road, at each gantry's place.
void addStageGantries(StageModelBuilder& builder, const KorlanStageShape& shape);
// Trees beside the road every so often, sides taking turns, set back by a
// fixed pattern: the same stage gives the same trees.
void addStageTrees(StageModelBuilder& builder, const KorlanStageShape& shape);
