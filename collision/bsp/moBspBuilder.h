#pragma once
// Turns the triangles of a model's collision part into a BSP build tree: the
// root of that tree, with the settings read from the broker. Serves one
// model: construct, readSettings, addTriangle for every triangle in mesh
// order, build once, make the runtime tree from it, delete. Adding and
// building compute in extended precision and leave the caller's
// floating-point state as it was.

#include "collision/bsp/moBspBuildNode.h"

#include <cstdint>

class moBspBuilder final : public moBspBuildNode
{
public:
    static constexpr float kDefaultSubTreeScale = 25.0f;

    moBspBuilder();

    // The plane thickness (process-wide) and the sub-tree scale, from the
    // broker where they are defined.
    void readSettings();
    // Dropped silently when it is a sliver; otherwise its face id is the
    // number of triangles kept before it.
    void addTriangle(const geF3v& p0, const geF3v& p1, const geF3v& p2);
    // Exports the triangles (with store), sizes the face table to the face
    // count and builds the tree unless "BSP/AvoidTheBuild" is set.
    void build(bool store, moBspFaceTable& faceTable);

    // ln(extent / scale) × 1.443, truncated toward zero; the lowest int when
    // that is not finite, so no level is split by axis planes.
    static std::int32_t axisSplitDepthFor(float extent, float scale);

    float subTreeScale = kDefaultSubTreeScale;
};
