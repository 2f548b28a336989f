#pragma once
// The drawn land around a stage (KorlanStageLand's heights) in the stage's
// model, tile by tile, and the skirts under the world's edge that reach down
// into it.

class KorlanStageShape;
class StageModelBuilder;
class moNode;

void addStageLand(StageModelBuilder& builder, moNode& parent, const KorlanStageShape& shape);
