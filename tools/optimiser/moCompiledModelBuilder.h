#pragma once
// Assembles the compiled model from the cleaned source tree: a compiled
// node per source node that draws, one compiled mesh node per render-state
// group of each mesh (opaque groups first), shared vertices with 16-bit
// indices local to their node, the switch table, the collision triangles
// and the animation frames remapped onto the compiled vertices. A node
// never passes kMaxNodeVertices vertices: a group that would is continued in
// a new mesh node. Vertex sharing looks only within the current node.

#include "render/model/wsDxAnimation.h"
#include "render/model/wsDxModel.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

class wsDxNodeProcessor;

class moCompiledModelBuilder
{
public:
    // Local indices are read as signed 16-bit, so a node stays below 32,768 vertices.
    static constexpr int kMaxNodeVertices = 32768;

    // secondUv: the model has the projected second texture set.
    moCompiledModelBuilder(moModel& source, wsDxModel& model, bool secondUv);

    // The compiled tree of the whole source tree under rootGroup.
    void buildTree(wsDxNode& rootGroup);
    // One compiled mesh node per render-state group (more for big groups).
    void emitMesh(wsDxNode& parent, const moMesh& mesh);
    // Frames times compiled vertices: a source frame costs the file its own
    // points only, so more than this is bad data, not an animation (48 MB).
    static constexpr std::int64_t kMostAnimationPoints = std::int64_t{1} << 22;

    // The source frames moved onto the compiled vertices; null without
    // frames, or with more than kMostAnimationPoints points (logged).
    std::unique_ptr<wsDxAnimation> remapAnimation() const;

    // Three compiled vertex indices per triangle, in source corner order.
    const std::vector<std::array<std::int32_t, 3>>& collisionTriangles() const { return m_collision; }
    // Per source position, the compiled vertices made from it.
    const std::vector<std::vector<std::int32_t>>& sourcePoints() const { return m_sourcePoints; }
    std::int32_t nextSwitchIndex = 0;

private:
    struct Vertex
    {
        geF3v position;
        std::uint32_t colour = 0;
        geF2v first;
        geF2v second;
        geF3v normal;
    };
    struct VertexKey
    {
        std::array<std::uint32_t, 12> bits;
        bool operator==(const VertexKey&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const VertexKey& key) const;
    };

    void visit(const moNode& node, wsDxNode& parent);
    wsDxNodeProcessor* startNode(wsDxNode& parent, const moTriangle& first, const wsDxNodeProcessor* like);
    void emitTriangle(wsDxNodeProcessor& node, const moTriangle& triangle);
    Vertex makeVertex(const wsDxNodeProcessor& node, const moTriangle& triangle, int corner) const;
    std::int32_t findOrAdd(const wsDxNodeProcessor& node, const Vertex& vertex, std::int32_t sourcePosition);
    static void finishNode(wsDxNodeProcessor& node, const std::vector<std::uint16_t>& indices);
    bool hasSecondSet() const { return m_secondUv; }

    moModel& m_source;
    wsDxModel& m_model;
    wsDxMesh& m_mesh;
    bool m_secondUv;
    std::vector<std::array<std::int32_t, 3>> m_collision;
    std::vector<std::vector<std::int32_t>> m_sourcePoints;
    // The vertices of the current node by value: the first of equal ones.
    std::unordered_map<VertexKey, std::int32_t, KeyHash> m_shared;
};
