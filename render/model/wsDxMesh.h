#pragma once
// The vertex store of a compiled model: shared vertices in parallel arrays,
// the 16-bit index list that the mesh nodes take ranges of, and the source
// node tree those nodes live in. The renderer fills the buffer slots, the
// scratch array and the vertex format; the mesh gives the slots back to the
// buffer pool when it dies.

#include "core/geometry/geF2v.h"
#include "core/geometry/geF3v.h"
#include "render/model/wsDxNode.h"
#include "render/buffers/wsDxVertexFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

class wsDxMesh
{
public:
    wsDxMesh() = default;
    ~wsDxMesh();
    wsDxMesh(const wsDxMesh&) = delete;
    wsDxMesh& operator=(const wsDxMesh&) = delete;

    int vertexCount() const { return static_cast<int>(positions.size()); }

    std::vector<geF3v> positions;
    std::vector<geF3v> normals;
    std::vector<std::uint32_t> colours; // ARGB, alpha in the top byte
    std::vector<std::vector<geF2v>> textureSets; // one value per vertex each
    std::vector<std::uint16_t> indices;
    std::unique_ptr<wsDxNode> root; // the source node tree

    std::int32_t vertexSlot = 0; // in the buffer pool; 0 for none
    std::int32_t indexSlot = 0;
    std::vector<std::uint8_t> scratch;
    wsDxVertexFormat format;
};
