/*
 * Builds props out of axis-aligned boxes and saves each as a model file. Both writers borrow the
 * roadside material, recolour it in their own builder, gather all the boxes into one mesh under
 * the root and return whether the save succeeded.
 */
#include "demo/stages/StagePropModels.h"

#include "demo/stages/StageMaterials.h"
#include "demo/stages/StageModelBuilder.h"
#include "resources/source/moModel.h"

namespace
{
struct PropBox
{
    geF3v low, high;
};
// Each part of the column starts at the height where the one below ends (0.1, 0.45, 0.55), and the
// handles start at the bowl's sides, x = -0.3 and 0.3. Resizing one part means moving its
// neighbours.
constexpr PropBox kTrophyParts[] = {{{-0.25f, 0.0f, -0.25f}, {0.25f, 0.1f, 0.25f}},   // base
                                    {{-0.06f, 0.1f, -0.06f}, {0.06f, 0.45f, 0.06f}},  // stem
                                    {{-0.22f, 0.45f, -0.22f}, {0.22f, 0.55f, 0.22f}}, // the bowl's foot
                                    {{-0.3f, 0.55f, -0.3f}, {0.3f, 0.9f, 0.3f}},      // the bowl
                                    {{-0.42f, 0.62f, -0.04f}, {-0.3f, 0.82f, 0.04f}}, // handles
                                    {{0.3f, 0.62f, -0.04f}, {0.42f, 0.82f, 0.04f}}};
} // namespace

bool writeBoxModel(const std::string& path, const char* name, const geF3v& low, const geF3v& high,
                   const float (&colour)[3])
{
    StageModelBuilder builder(name);
    builder.box(low, high, StageMaterials::kRoadside);
    builder.recolour(StageMaterials::kRoadside, colour);
    builder.mesh(builder.root(), name);
    return builder.save(path);
}

bool writeTrophyModel(const std::string& path, const char* name, const float (&colour)[3])
{
    StageModelBuilder builder(name);
    for (const PropBox& part : kTrophyParts)
        builder.box(part.low, part.high, StageMaterials::kRoadside);
    builder.recolour(StageMaterials::kRoadside, colour);
    // Comes after the last box, so that the one mesh takes in all the parts.
    builder.mesh(builder.root(), name);
    return builder.save(path);
}
