/*
 * Turns a model's source tree into the tree that gets drawn, and measures the vertices a subtree
 * refers to. prepare clones the source, buildNodes swaps mesh nodes of the clone for draw nodes,
 * and buildWater then goes through source and clone side by side to fill those draw nodes. The
 * order matters: buildWater knows a replaced node by its no longer answering asMesh, and it pairs
 * the trees by child position, so the swap must keep the tree's shape. The two measuring functions
 * share forEachVertex and need no model set.
 */
#include "render/model/wsDxModelWalk.h"

#include "core/services/enServiceSlot.h"
#include "framework/app/wsAbsentNotice.h"
#include "render/model/wsDxMeshBuilder.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxNodeProcessor.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace
{
wsDxMeshBuilder* builder()
{
    static wsAbsentNotice absent;
    wsDxMeshBuilder* found = enServiceSlot<wsDxMeshBuilder>::instance().get();
    if (found == nullptr)
        absent.report("wsDxModelWalk: no mesh builder\n");
    return found;
}

// Calls visit with the model vertex of every index of every mesh node of the subtree.
void forEachVertex(const wsDxMesh& mesh, const wsDxNode& node, const std::function<void(const geF3v&)>& visit)
{
    if (const wsDxNodeProcessor* meshNode = const_cast<wsDxNode&>(node).asMesh())
    {
        // Summed in 64 bits so that a large start plus count cannot overflow; firstIndex 6 with
        // indexCount 3 visits entries 6, 7 and 8.
        const std::int64_t end = static_cast<std::int64_t>(meshNode->firstIndex) + meshNode->indexCount;
        for (std::int64_t i = std::max<std::int64_t>(meshNode->firstIndex, 0); i < end; ++i)
        {
            if (i >= static_cast<std::int64_t>(mesh.indices.size()))
                break;
            // Indices are relative to the node's firstVertex: index 4 with firstVertex 100 is
            // vertex 104. Results outside the mesh are skipped.
            const std::int64_t vertex = meshNode->firstVertex + static_cast<std::int64_t>(mesh.indices[i]);
            if (vertex >= 0 && vertex < mesh.vertexCount())
                visit(mesh.positions[static_cast<std::size_t>(vertex)]);
        }
    }
    for (const wsDxNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        forEachVertex(mesh, *child, visit);
}
} // namespace

void wsDxModelWalk::prepare()
{
    // Mended: a model without a mesh (or without a source tree) has nothing to prepare.
    if (m_model == nullptr || m_model->mesh == nullptr || m_model->mesh->root == nullptr)
        return;
    if (m_model->drawTree != nullptr)
        m_model->drawTree->destroyNode();
    m_model->drawTree = std::make_unique<wsDxModelNodeRef>(m_model->mesh->root->clone());
    buildNodes(m_model->drawTree->get());
    buildWater(m_model->mesh->root.get(), m_model->drawTree->get());
}

void wsDxModelWalk::buildNodes(wsDxNode* node)
{
    if (node == nullptr)
        return;
    // Listed up front because each recursive call may take its node out of the sibling chain and
    // delete it.
    std::vector<wsDxNode*> children;
    for (wsDxNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
        children.push_back(child);
    for (wsDxNode* child : children)
        buildNodes(child);

    wsDxNodeProcessor* meshNode = node->asMesh();
    // A mesh node at the root has no parent to hold a replacement, so it stays as it is.
    wsDxNode* parent = node->getParent();
    if (meshNode == nullptr || parent == nullptr)
        return;
    wsDxMeshBuilder* maker = builder();
    if (maker == nullptr)
        return;
    std::unique_ptr<wsDxNode> drawNode = maker->makeDrawNode(*meshNode);
    if (drawNode == nullptr)
        return;
    wsDxNode* placed = drawNode.release();
    // Goes in right behind the old node, so removing that one leaves the replacement in its place.
    parent->insertChild(placed, node);
    // Mended: the mesh node's children move to its draw node instead of
    // dying with it, so the draw tree keeps the shape of the source tree.
    while (wsDxNode* child = node->getFirstChild())
        placed->insertChild(child);
    // Takes ownership of the old node, by now childless, and deletes it on return; the caller's
    // pointer is dead after that.
    std::unique_ptr<wsDxNode> doomed(node);
    parent->removeChild(node);
}

void wsDxModelWalk::buildWater(const wsDxNode* source, wsDxNode* draw)
{
    if (source == nullptr || draw == nullptr || m_model == nullptr)
        return;
    if (const wsDxNodeProcessor* meshNode = const_cast<wsDxNode*>(source)->asMesh())
    {
        // A draw node that still answers asMesh was not replaced and has no surface to build.
        if (draw->asMesh() == nullptr)
        {
            if (wsDxMeshBuilder* maker = builder())
                maker->buildSurface(*draw, *meshNode, *m_model);
        }
    }
    const wsDxNode* s = source->getFirstChild();
    wsDxNode* d = draw->getFirstChild();
    for (; s != nullptr && d != nullptr; s = s->getNextSibling(), d = d->getNextSibling())
        buildWater(s, d);
}

geF3v wsDxModelWalk::subtreeVertexSum(const wsDxMesh& mesh, const wsDxNode& node, int& count)
{
    geF3v sum = geF3v::zero;
    count = 0;
    forEachVertex(mesh, node, [&](const geF3v& p) {
        sum += p;
        ++count;
    });
    return sum;
}

float wsDxModelWalk::subtreeMaxDistanceSq(const wsDxMesh& mesh, const wsDxNode& node, const geF3v& centre)
{
    float largest = 0.0f;
    forEachVertex(mesh, node, [&](const geF3v& p) { largest = std::max(largest, (p - centre).lengthSquared()); });
    return largest;
}
