/*
 * Prints a model's arrays to the log. dumpLine writes the model's own line and then the sections
 * its options ask for, in a fixed order; the material, triangle and animation sections can also be
 * called alone. Nesting is kept in the shared enLog::indent, so each increment needs its decrement
 * on every path.
 */
#include "resources/source/moModel.h"

#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"
#include "resources/source/moDumpOptions.h"

namespace
{
const char* yesNo(bool value)
{
    return value ? "Yes" : "No";
}

// The capacity comes from the vector's growth, so two models with equal colours may print
// different headers. Values are rounded to two decimals: an alpha of 0.996 shows as 1.00, yet
// isTransparent still counts it as below 1.
void dumpColours(const std::vector<moColour>& colours, const char* title)
{
    logPrintf("%s(Size %d Capacity %d)\n", title, static_cast<int>(colours.size()),
              static_cast<int>(colours.capacity()));
    enLogBlock block;
    for (std::size_t i = 0; i < colours.size(); ++i)
    {
        const moColour& c = colours[i];
        logPrintf("%2d [%.2f %.2f %.2f %.2f]\n", static_cast<int>(i), c.red, c.green, c.blue, c.alpha);
    }
}
} // namespace

void moModel::dumpLine(const moDumpOptions& options) const
{
    logPrintf("moModel(Name [%s]) is optimisable(%s)\n", getName().c_str(), moFlagText(optimisable));
    // Sets the sections one step deeper than the model's line; a return before the matching
    // decrement would shift all later output.
    ++enLog::indent;
    if (options.colours)
        dumpColours(colours, "Colors");
    if (options.normals)
        normals.dump("Normals");
    if (options.textureCoordinates)
        textureCoordinates.dump("Texture Coordinates");
    if (options.vertices)
        positions.dump("Vertices");
    if (options.animation)
        dumpAnimation();
    if (options.materials)
        dumpMaterials();
    if (options.triangles)
        dumpTriangles();
    --enLog::indent;
}

void moModel::dumpMaterials() const
{
    logPrintf("Materials(Size %d)\n", static_cast<int>(materials.size()));
    enLogBlock block;
    for (std::size_t i = 0; i < materials.size(); ++i)
    {
        const moMaterial& material = materials[i];
        logPrintf("Material number [%2d] has name [%s]\n", static_cast<int>(i), material.name.c_str());
        ++enLog::indent;
        for (int layer = 0; layer < moMaterial::kLayerCount; ++layer)
        {
            // Skipped layers keep their numbers: with layers 0 and 2 in use, the lines show 0 and
            // 2. The continue stays within the inner loop, so the indent is still restored.
            if (!material.layerUsed[layer])
                continue;
            const moMaterialLayer& l = material.layers[layer];
            logPrintf("Texture [%2d] HasAlpha [%s] UsesAlpha [%s] IsNoise [%s] Name[%s]\n", layer, yesNo(l.flagA),
                      yesNo(l.flagB), yesNo(l.noise), l.textureName.c_str());
        }
        --enLog::indent;
    }
}

void moModel::dumpTriangles() const
{
    logPrintf("Triangles(Size %d)\n", static_cast<int>(Triangles.size()));
    enLogBlock block;
    for (std::size_t i = 0; i < Triangles.size(); ++i)
    {
        const moTriangle& t = Triangles[i];
        // Indices are printed raw, without looking anything up; only isTransparent follows the
        // material and colour indices, and it checks their range.
        logPrintf("[%4d] C [%4d %4d %4d] M [%4d] Te [%4d %4d %4d] V [%4d %4d %4d] N [%4d %4d %4d] %s\n",
                  static_cast<int>(i), t.C[0], t.C[1], t.C[2], t.M, t.Te[0], t.Te[1], t.Te[2], t.V[0], t.V[1],
                  t.V[2], t.N[0], t.N[1], t.N[2], isTransparent(t) ? "Transparent" : "Not Transparent");
    }
}

void moModel::dumpAnimation() const
{
    logPrintf("Animation(Size %d Capacity %d)\n", static_cast<int>(Animation.size()),
              static_cast<int>(Animation.capacity()));
    enLogBlock block;
    for (std::size_t i = 0; i < Animation.size(); ++i)
    {
        logPrintf("[%d]\n", static_cast<int>(i));
        ++enLog::indent;
        // Indented so that the points of a frame stand under its number.
        Animation[i].dump();
        --enLog::indent;
    }
}
