#pragma once
// The root of a source model: the node that holds every array of geometry
// the other nodes refer to by index. Arrays are empty when their count is 0.

#include "core/geometry/geF3vArray.h"
#include "resources/source/moColour.h"
#include "resources/source/moMaterial.h"
#include "resources/source/moNode.h"
#include "resources/source/moTriangle.h"

#include <cstdint>
#include <vector>

class moModel : public moNode
{
public:
    moModel() = default;

    moModel* asModel() override { return this; }
    std::unique_ptr<moNode> clone() const override { return std::unique_ptr<moNode>(new moModel(*this)); }

    // Whether [first, first + count) lies within the triangle array.
    bool holdsTriangles(std::int32_t first, std::int32_t count) const
    {
        return first >= 0 && count >= 0 &&
               static_cast<std::int64_t>(first) + count <= static_cast<std::int64_t>(Triangles.size());
    }
    // Whether every corner of the triangle has a position.
    bool hasPositions(const moTriangle& triangle) const;

    // Blended through a layer with both alpha flags, or a corner colour
    // with alpha below 1.
    bool isTransparent(const moTriangle& triangle) const;

    // "Materials(Size %d)" and one line per material and texture layer.
    void dumpMaterials() const;
    void dumpTriangles() const;
    void dumpAnimation() const;

    std::vector<geF3vArray> Animation; // one array of positions per frame
    std::vector<moColour> colours;
    std::vector<moMaterial> materials;
    geF3vArray normals;
    geF3vArray textureCoordinates;
    geF3vArray secondTextureCoordinates;
    geF3vArray extraPoints;
    std::vector<moTriangle> Triangles;
    geF3vArray positions;

protected:
    moModel(const moModel&) = default;
    void dumpLine(const moDumpOptions& options) const override;
};
