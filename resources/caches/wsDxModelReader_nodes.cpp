// The node records of the mesh's tree, and the checks of every index into
// the model's own arrays once the whole file is read.
#include "resources/caches/wsDxModelReader.h"

#include "core/files/enByteReader.h"
#include "render/model/wsDxBoindNode.h"
#include "render/model/wsDxGroupNode.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxModelWalk.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/model/wsDxObjectNode.h"
#include "render/model/wsDxSortPlaneNode.h"
#include "render/model/wsDxSphereNode.h"
#include "render/model/wsDxSwitchCaseNode.h"
#include "render/model/wsDxSwitchNode.h"
#include "resources/caches/wsDxModelFormat.h"
#include "resources/managers/resources_local.h"
#include "resources/surfaces/wsDxTextureScroller.h"
#include "resources/surfaces/wsDxWaterAnimator.h"

#include <cmath>
#include <vector>

namespace
{
namespace f = wsDxModelFormat;

// Scroll speeds are not stored: a read scroller moves along v only.
constexpr float kReadScrollU = 0.0f;
constexpr float kReadScrollV = 1.0f;

// Fills the bounds shared by sphere and object nodes. The squared radius is derived, not stored,
// and a short read is left for readNode to notice.
void readSphere(enByteReader& in, wsDxSphereBounds& sphere)
{
    sphere.centre.x = in.f32();
    sphere.centre.y = in.f32();
    sphere.centre.z = in.f32();
    sphere.radius = in.f32();
    sphere.radiusSquared = sphere.radius * sphere.radius;
}

// Takes 64-bit values so that callers can pass sums of 32-bit fields without overflow. The end
// itself is outside: with an end of 4, the values 0 to 3 pass.
bool inRange(std::int64_t value, std::int64_t end)
{
    return value >= 0 && value < end;
}

// Checks a node and everything below it, stopping at the first bad one. A stored largest index of
// -1 skips the comparison with the real one; the range tests apply regardless.
bool meshNodesAreValid(const wsDxMesh& mesh, wsDxNode& node)
{
    if (const wsDxNodeProcessor* meshNode = node.asMesh())
    {
        const std::int64_t first = meshNode->firstIndex;
        // The sum is formed in 64 bits, so a huge first index plus a count cannot wrap to a small
        // end. A first index of 6 with 3 indices ends at 9, so the mesh needs at least 9 indices.
        const std::int64_t end = first + meshNode->indexCount;
        if (first < 0 || meshNode->indexCount < 0 || end > static_cast<std::int64_t>(mesh.indices.size()) ||
            meshNode->firstVertex < 0)
            return false;
        // Drawing takes the stored largest index as the vertex count: another
        // value than the indices' own draws past the vertices or too few.
        if (meshNode->largestLocalIndex != -1 &&
            meshNode->largestLocalIndex != meshNode->largestOfIndices(mesh.indices))
            return false;
        // Indices are relative to the node's first vertex: a first vertex of 100 and an index of 5
        // mean vertex 105, which needs at least 106 vertices. The range test above keeps this loop
        // inside the index array.
        for (std::int64_t i = first; i < end; ++i)
            if (!inRange(std::int64_t{meshNode->firstVertex} + mesh.indices[static_cast<std::size_t>(i)],
                         mesh.vertexCount()))
                return false;
    }
    for (wsDxNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        if (!meshNodesAreValid(mesh, *child))
            return false;
    return true;
}

// Searches depth first, a node before its children, so the first boind node in file order is the
// one found.
wsDxNode* findBoindNode(wsDxNode& node)
{
    if (node.asBoind())
        return &node;
    for (wsDxNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        if (wsDxNode* found = findBoindNode(*child))
            return found;
    return nullptr;
}
} // namespace

// Reads the payload of a mesh node. The vertex and index ranges are taken as they stand and
// checked by meshNodesAreValid once the whole file is read; null here means a bad name count or a
// bad name.
std::unique_ptr<wsDxNode> wsDxModelReader::readMeshNode(enByteReader& in)
{
    auto node = std::make_unique<wsDxNodeProcessor>();
    node->firstVertex = in.i32();
    node->largestLocalIndex = in.i32();
    node->firstIndex = in.i32();
    node->indexCount = in.i32();
    node->clampMode = in.i32();
    const std::int32_t processor = in.i32();
    // Any other processor number is no error: it leaves the effect as the new node has it.
    if (processor == f::kWaterProcessor)
        node->effect = wsDxWaterAnimator::create();
    else if (processor == f::kScrollProcessor)
        node->effect = std::make_unique<wsDxTextureScroller>(kReadScrollU, kReadScrollV);
    node->mipBias = in.f32();
    node->transparent = in.u8() != 0;
    node->alphaTest = in.u8() != 0;
    node->vertexColours = in.u8() != 0;
    node->hasMaterial = in.u8() != 0;
    node->flags = in.u32();
    const std::int32_t names = in.i32();
    if (!in.canHold(names, sizeof(std::int32_t)))
        return nullptr;
    for (std::int32_t i = 0; i < names; ++i)
    {
        const std::int32_t length = in.i32();
        // Zero passes here, unlike for switch names, because a layer may have no texture. The
        // position in the list is the layer number, so lengths 0 and 8 leave layer 0 alone and set
        // layer 1.
        if (length < 0)
            return nullptr;
        // The text is read and checked even for a layer that is then ignored: the reader must move
        // past it, and a bad name fails the file wherever it stands.
        const std::optional<std::string> text = in.text(length);
        if (!text || !isStoredFileName(*text))
            return nullptr;
        if (length == 0 || i >= wsDxNodeProcessor::kTextureCount || !m_textureHandle)
            continue; // no texture, or a layer the node does not have
        enName name;
        name.setFromPath((m_folder + *text).c_str());
        node->textures[i] = m_textureHandle(name);
    }
    return node;
}

// Reads only what belongs to the kind; the child count that follows is left to readNode. A node
// made from a short read may still be returned, so the caller must test in.ok() as well as the
// pointer.
std::unique_ptr<wsDxNode> wsDxModelReader::makeNode(std::int32_t kind, enByteReader& in, wsDxModel& model)
{
    switch (kind)
    {
    // The two kinds carry no payload and become the same node type.
    case f::kPlainNode:
    case f::kGroupNode:
        return std::make_unique<wsDxGroupNode>();
    case f::kMeshNode:
        return readMeshNode(in);
    case f::kSphereNode:
    {
        auto node = std::make_unique<wsDxSphereNode>();
        readSphere(in, *node);
        return node;
    }
    case f::kBoindNode:
        return std::make_unique<wsDxBoindNode>();
    case f::kObjectNode:
    {
        auto node = std::make_unique<wsDxObjectNode>();
        readSphere(in, *node);
        return node;
    }
    case f::kSortPlaneNode:
    {
        auto node = std::make_unique<wsDxSortPlaneNode>();
        node->normal.x = in.f32();
        node->normal.y = in.f32();
        node->normal.z = in.f32();
        node->constant = in.f32();
        return node;
    }
    case f::kSwitchNode:
    {
        // The writer never stores a switch without a name.
        const std::int32_t length = in.i32();
        // A length below 1 is turned into a missing text, so one test refuses both it and a text
        // that cannot be read.
        const std::optional<std::string> text = length >= 1 ? in.text(length) : std::nullopt;
        if (!text || holdsZeroByte(*text))
            return nullptr;
        const std::int32_t states = in.i32();
        // Made with the first switch, so a model without switches has no table.
        if (!model.switches)
            model.switches = std::make_unique<wsDxSwitchTable>();
        // The table entry and the node must carry the same number, so the counter moves on only
        // after both have used it. Switches are numbered in the order their records are read: 0,
        // 1, 2.
        model.switches->set(enName(text->c_str()), m_nextSwitch, states);
        return std::make_unique<wsDxSwitchNode>(m_nextSwitch++);
    }
    case f::kSwitchCaseNode:
        return std::make_unique<wsDxSwitchCaseNode>(in.i32());
    default:
        return nullptr; // no such kind
    }
}

// Reads one record and, by recursion, its children, and appends the result to parent. On failure
// the nodes already read stay in the tree, which goes when parse drops the model.
bool wsDxModelReader::readNode(enByteReader& in, wsDxModel& model, wsDxNode& parent, int depth)
{
    // The stored root has depth 0, so a depth of 4096 is still read and 4097 is refused.
    if (depth > f::kMaxDepth)
        return false;
    const std::int32_t kind = in.i32();
    std::unique_ptr<wsDxNode> made = makeNode(kind, in, model);
    if (!made || !in.ok())
        return false;
    // Appended before its children are read: the tree owns the node from here on, and the children
    // need it as their parent.
    wsDxNode& node = *parent.appendChild(std::move(made));
    const std::int32_t children = in.i32();
    // Each child takes at least its kind and its child count, so 3 children need 24 bytes left.
    if (!in.canHold(children, f::kNodeRecordBytes))
        return false;
    for (std::int32_t c = 0; c < children; ++c)
        if (!readNode(in, model, node, depth + 1))
            return false;
    if (wsDxBoindNode* boind = node.asBoind())
    {
        // Only now is the subtree complete enough to measure. The wrapping comes before
        // buildTable, so the table is built from the final children.
        wrapBoindChildren(model, node);
        boind->buildTable();
    }
    return true;
}

// Puts each direct child that is not a sphere under a new sphere node fitted around its vertices.
void wsDxModelReader::wrapBoindChildren(const wsDxModel& model, wsDxNode& boind)
{
    // The children are collected first because the loop below appends wrappers and moves children,
    // which changes the very sibling chain being walked.
    std::vector<wsDxNode*> children;
    for (wsDxNode* child = boind.getFirstChild(); child != nullptr; child = child->getNextSibling())
        children.push_back(child);
    for (wsDxNode* child : children)
    {
        if (child->asSphere())
            continue;
        auto sphere = std::make_unique<wsDxSphereNode>();
        // A child that draws no vertex gets a sphere of radius 0 at the origin.
        int count = 0;
        const geF3v sum = wsDxModelWalk::subtreeVertexSum(*model.mesh, *child, count);
        if (count > 0)
        {
            // The centre is the mean of the vertices and the radius reaches the farthest one.
            // Vertices at x = 0, 2 and 4 sum to 6, so the centre is at 2, the largest squared
            // distance is 4 and the radius is 2.
            sphere->centre = sum * (1.0f / static_cast<float>(count));
            sphere->radius = std::sqrt(wsDxModelWalk::subtreeMaxDistanceSq(*model.mesh, *child, sphere->centre));
            sphere->radiusSquared = sphere->radius * sphere->radius;
        }
        // The wrapper is handed to the tree first; the returned pointer is then used to move the
        // child under it.
        wsDxNode* wrapper = boind.appendChild(std::move(sphere));
        wrapper->insertChild(child);
    }
}

// Checks the sections against each other, which no section reader can do alone.
bool wsDxModelReader::indicesAreValid(const wsDxModel& model)
{
    // Without a mesh the count is 0, so one triangle index or one frame with points is enough to
    // refuse the file, while empty lists pass.
    const std::int64_t vertices = model.mesh ? model.mesh->vertexCount() : 0;
    if (model.mesh && model.mesh->root && !meshNodesAreValid(*model.mesh, *model.mesh->root))
        return false;
    // A frame replaces no part of the mesh: it must have exactly as many points as the mesh has
    // vertices. Missing frames are passed over.
    if (model.animation)
        for (int i = 0; i < model.animation->size(); ++i)
            if (const geF3vArray* frame = model.animation->frame(i); frame && frame->size() != vertices)
                return false;
    if (model.collision && model.collision->triangles)
    {
        const enIntArray& list = *model.collision->triangles;
        for (int i = 0; i < list.getSize(); ++i)
            if (!inRange(list.getAt(i), vertices))
                return false;
    }
    if (model.collision && model.collision->triangleGrid)
    {
        // Each cell entry is three vertex indices, and all three must lie within the mesh.
        moCellGrid& grid = *model.collision->triangleGrid;
        for (int c = 0; c < grid.cellCount(); ++c)
            for (const geI3v& item : *grid.cellAt(c))
                if (!inRange(item.i, vertices) || !inRange(item.j, vertices) || !inRange(item.k, vertices))
                    return false;
    }
    if (model.boinds)
    {
        wsDxNode* boindNode = model.mesh && model.mesh->root ? findBoindNode(*model.mesh->root) : nullptr;
        // The boinds' node numbers count the children of the boind node. Wrapping gives each child
        // its own sphere, so the count is the same as in the file. Without a boind node there is
        // no upper end to test, and only negative numbers are refused.
        const std::int64_t cells = boindNode ? boindNode->countChildren() : 0;
        for (const wsDxBoind& boind : model.boinds->boinds)
            for (const std::int32_t node : boind.nodes)
                if (node < 0 || (boindNode && node >= cells))
                    return false;
    }
    return true;
}
