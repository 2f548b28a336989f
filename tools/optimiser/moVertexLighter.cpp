/*
 * Walks the node tree and gives the triangles of each mesh it reaches freshly computed corner
 * colours. The tree decides which triangles are lit, while the triangles, normals and colours
 * themselves lie in the model's shared arrays, so the model is handed down along with the node.
 * Each run appends new colour entries and points the corners at them; older entries stay in the
 * array.
 */
#include "tools/optimiser/moVertexLighter.h"

#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"
#include "resources/source/moSwitch.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kKeepSwitch = "blight";
constexpr const char* kKeptCase = "$case(2)";

bool vertexLighterContains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// Only the diffuse part is clamped: ambient 0.25, diffuse 0.5 and intensity 0.5 give 0.5, while
// ambient 0.25 with a full diffuse part gives 1.25.
float channel(float ambient, float diffuse, float intensity)
{
    return ambient + std::clamp(diffuse * intensity, 0.0f, 1.0f);
}
} // namespace

void moVertexLighter::light(moModel& model, const Light& light)
{
    lightNode(model, model, light, false);
}

void moVertexLighter::lightNode(moModel& model, moNode& node, const Light& light, bool keep)
{
    // The flag is passed by value, so it holds for everything below this switch, at any depth, but
    // not for the switch's siblings.
    if (const moSwitch* switchNode = node.asSwitch(); switchNode && vertexLighterContains(switchNode->switchName, kKeepSwitch))
        keep = true;
    if (keep && vertexLighterContains(node.getName(), kKeptCase))
        return;
    if (const moMesh* mesh = node.asMesh())
        lightMesh(model, mesh->Index, mesh->Size, light);
    for (moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        lightNode(model, *child, light, keep);
}

void moVertexLighter::lightMesh(moModel& model, std::int32_t first, std::int32_t count, const Light& light)
{
    // A run or a normal outside the model's arrays is skipped, not read.
    if (!model.holdsTriangles(first, count))
        return;
    for (std::int32_t t = first; t < first + count; ++t)
    {
        moTriangle& triangle = model.Triangles[static_cast<std::size_t>(t)];
        for (int k = 0; k < 3; ++k)
        {
            const std::int32_t normal = triangle.N[k];
            if (normal < 0 || normal >= model.normals.size())
                continue;
            const float d = dot(model.normals[normal], light.direction);
            // A normal facing away gets ambient only. The test also keeps negative bases out of
            // pow, which gives NaN for them when the exponent is not whole.
            const float intensity = d >= 0.0f ? std::pow(d, light.exponent) : 0.0f;
            model.colours.push_back({channel(light.ambient.red, light.diffuse.red, intensity),
                                     channel(light.ambient.green, light.diffuse.green, intensity),
                                     channel(light.ambient.blue, light.diffuse.blue, intensity), 1.0f});
            triangle.C[k] = static_cast<std::int32_t>(model.colours.size() - 1);
        }
    }
}
