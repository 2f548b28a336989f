/*
 * Turns a road's cross-sections into faces for a model builder. Points are placed by distance
 * across a section and height above it, and each pair of consecutive sections is joined by quads,
 * so a list of fewer than two adds nothing. The caller still has to close the faces into a mesh.
 */
#include "demo/stages/StageSectionFaces.h"

#include "demo/stages/StageModelBuilder.h"

geF3v sectionPoint(const StageSection& s, float distance, float height)
{
    geF3v p = s.centre + s.across * distance;
    p.y += height;
    return p;
}

// A quarter turn of across in the horizontal plane: (1, 0, 0) gives (0, 0, 1). Any slope is
// dropped.
geF3v sectionForward(const StageSection& s)
{
    return geF3v(-s.across.z, 0.0f, s.across.x);
}

void addSectionStrip(StageModelBuilder& builder, const std::vector<StageSection>& all, float from, float to,
                     const std::function<int(const StageSection&)>& material)
{
    // Keep from below to: quad does not correct the winding, and swapped edges would turn the
    // strip face down. The section at the start of each piece picks its material.
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
        builder.quad({sectionPoint(all[k], from), sectionPoint(all[k + 1], from), sectionPoint(all[k + 1], to),
                      sectionPoint(all[k], to)},
                     material(all[k]), true);
}

void addSectionBlock(StageModelBuilder& builder, const std::vector<StageSection>& all, float at, float outwards,
                     float thickness, float height, int material)
{
    // outwards is a sign, 1 or -1: at -5 with outwards -1 and thickness 0.5, the far side lies at
    // -5.5.
    const float beyond = at + outwards * thickness;
    const geF3v up(0.0f, 1.0f, 0.0f);
    for (std::size_t k = 0; k + 1 < all.size(); ++k)
    {
        const geF3v a0 = sectionPoint(all[k], at), b0 = sectionPoint(all[k + 1], at);
        const geF3v a1 = sectionPoint(all[k], at, height), b1 = sectionPoint(all[k + 1], at, height);
        const geF3v c0 = sectionPoint(all[k], beyond), d0 = sectionPoint(all[k + 1], beyond);
        const geF3v c1 = sectionPoint(all[k], beyond, height), d1 = sectionPoint(all[k + 1], beyond, height);
        // Only its direction matters, so the sum of the two across vectors need not be halved.
        const geF3v away = (all[k].across + all[k + 1].across) * outwards;
        builder.facingQuad({a0, a1, b1, b0}, -away, material);
        builder.facingQuad({c0, c1, d1, d0}, away, material);
        builder.facingQuad({a1, c1, d1, b1}, up, material);
    }
}

// Closes an end that addSectionBlock leaves open, given the same position, thickness and height;
// facingAlong is -1 to face back along the road and 1 to face ahead.
void addSectionBlockEnd(StageModelBuilder& builder, const StageSection& at, float from, float outwards,
                        float thickness, float height, float facingAlong, int material)
{
    const float beyond = from + outwards * thickness;
    builder.facingQuad({sectionPoint(at, from), sectionPoint(at, from, height), sectionPoint(at, beyond, height),
                        sectionPoint(at, beyond)},
                       sectionForward(at) * facingAlong, material);
}
