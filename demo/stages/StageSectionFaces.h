#pragma once
// Faces laid along a stage's road, section to section: floor strips and the
// blocks that stand beside it (roadsides, the world's edge).

#include "core/geometry/geF3v.h"
#include "demo/stages/KorlanStageShape.h"

#include <functional>
#include <vector>

class StageModelBuilder;

// The point the distance across the section, the height over its road.
geF3v sectionPoint(const StageSection& s, float distance, float height = 0.0f);
// Along the road, horizontal.
geF3v sectionForward(const StageSection& s);

// A floor strip between two distances across, section to section; the
// material of each quad by its section.
void addSectionStrip(StageModelBuilder& builder, const std::vector<StageSection>& all, float from, float to,
                     const std::function<int(const StageSection&)>& material);

// A block standing on the line at the distance, the thickness deep on the
// side away from the road: its inner face, top and outer face. The collision
// tree takes what lies behind a face for solid, so a block of one sheet
// drawn both ways would make the air over the ground beside it solid as
// well, and wheels probing there would find no ground.
void addSectionBlock(StageModelBuilder& builder, const std::vector<StageSection>& all, float at, float outwards,
                     float thickness, float height, int material);

// The block's end across the section, facing along the road: where the
// roadside stops, its inside stays closed.
void addSectionBlockEnd(StageModelBuilder& builder, const StageSection& at, float from, float outwards,
                        float thickness, float height, float facingAlong, int material);
