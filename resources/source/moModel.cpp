/*
 * Answers questions about one triangle by following its indices into the model's arrays, with
 * bounds checks, so a bad index gives an answer instead of a bad read.
 */
#include "resources/source/moModel.h"

#include <cstddef>

namespace
{
template <class T>
const T* at(const std::vector<T>& items, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return nullptr;
    return &items[static_cast<std::size_t>(index)];
}
} // namespace

bool moModel::hasPositions(const moTriangle& triangle) const
{
    for (const std::int32_t v : triangle.V)
    {
        if (v < 0 || v >= positions.size())
            return false;
    }
    return true;
}

bool moModel::isTransparent(const moTriangle& triangle) const
{
    if (const moMaterial* material = at(materials, triangle.M))
    {
        // The two flags may come from different used layers: flagA on layer 0 and flagB on layer 2
        // are enough.
        bool first = false;
        bool second = false;
        for (int i = 0; i < moMaterial::kLayerCount; ++i)
        {
            first = first || (material->layerUsed[i] && material->layers[i].flagA);
            second = second || (material->layerUsed[i] && material->layers[i].flagB);
        }
        if (first && second)
            return true;
    }
    // kNone in the first corner marks a triangle without corner colours. Past this test, a colour
    // index outside the array is passed over.
    if (triangle.C[0] == moTriangle::kNone)
        return false;
    for (const std::int32_t index : triangle.C)
    {
        const moColour* colour = at(colours, index);
        if (colour != nullptr && colour->alpha < 1.0f)
            return true;
    }
    return false;
}
