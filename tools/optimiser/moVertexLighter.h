#pragma once
// Bakes vertex colours into a car model from its normals and one fixed
// light: every corner with a normal gets a colour entry of its own, ambient
// plus clamped diffuse, alpha 1. Meshes under the "$case(2)" branch of a
// "blight" switch keep their colours (the lit brake lights). Stateless; one
// pass over the tree and the triangles it reaches.

#include "core/geometry/geF3v.h"
#include "resources/source/moColour.h"

#include <cstdint>

class moModel;
class moNode;

class moVertexLighter
{
public:
    struct Light
    {
        geF3v direction;
        moColour ambient;
        moColour diffuse; // alpha unused: baked colours are opaque
        float exponent = 1.0f;
    };

    static void light(moModel& model, const Light& light);
    static void lightNode(moModel& model, moNode& node, const Light& light, bool keep);

private:
    static void lightMesh(moModel& model, std::int32_t first, std::int32_t count, const Light& light);
};
