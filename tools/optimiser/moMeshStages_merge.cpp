/*
 * Builds a second tree of the nodes that stay, under a temporary root, while copying triangles
 * into one list per output mesh. Then the old nodes are deleted, the new ones moved into the root,
 * and the lists written out as consecutive runs. The order matters: walk reads the old triangle
 * array, so it must finish before the array is cleared, and lay needs the new tree in place. The
 * lists are keyed by mesh address, which ties the two steps together.
 */
#include "tools/optimiser/moMeshStages.h"

#include "resources/source/moMesh.h"

#include <map>
#include <memory>
#include <vector>

namespace
{
constexpr const char* kOptimisedMesh = "Optimised mesh";

// The merge's state: each output mesh's own list of triangles.
class Merger
{
public:
    explicit Merger(moModel& root) : m_root(root) {}

    // An optimisable node gets no copy: its triangles go to output, and its children are walked as
    // if they hung from parent. Say a kept mesh A with 2 triangles has an optimisable child B with
    // 3, and B a kept child C with 4: A ends with 5, and C, with its own 4, becomes A's child.
    void walk(moNode& node, moNode& parent, moMesh& output)
    {
        moMesh* mesh = node.asMesh();
        if (node.optimisable)
        {
            if (mesh != nullptr)
            {
                const std::size_t before = m_lists[&output].size();
                take(*mesh, m_lists[&output]);
                output.Size += static_cast<std::int32_t>(m_lists[&output].size() - before);
            }
            walkChildren(node, parent, output);
            return;
        }

        moNode* copy = parent.appendChild(node.clone());
        moMesh* next = nullptr;
        if (mesh != nullptr)
        {
            // A kept mesh is the output for what lies below it, and its own triangles come first
            // in its list. A kept node without a mesh gets a new mesh child for that purpose, even
            // if nothing is ever folded into it.
            next = copy->asMesh();
            take(*mesh, m_lists[next]);
        }
        else
            next = static_cast<moMesh*>(copy->appendChild(std::make_unique<moMesh>()));
        walkChildren(node, *copy, *next);
    }

    // Pre-order: each mesh's run follows the runs of the meshes before it.
    void lay(moNode& node)
    {
        if (moMesh* mesh = node.asMesh())
        {
            // A mesh that received nothing gets an empty list here and so Size 0.
            const std::vector<moTriangle>& list = m_lists[mesh];
            mesh->Index = static_cast<std::int32_t>(m_root.Triangles.size());
            // A run that pointed outside the triangle array brought fewer triangles.
            mesh->Size = static_cast<std::int32_t>(list.size());
            m_root.Triangles.insert(m_root.Triangles.end(), list.begin(), list.end());
        }
        for (moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
            lay(*child);
    }

private:
    void walkChildren(moNode& node, moNode& parent, moMesh& output)
    {
        for (moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
            walk(*child, parent, output);
    }

    void take(const moMesh& mesh, std::vector<moTriangle>& list) const
    {
        if (!m_root.holdsTriangles(mesh.Index, mesh.Size))
            return;
        const auto first = m_root.Triangles.begin() + mesh.Index;
        list.insert(list.end(), first, first + mesh.Size);
    }

    moModel& m_root;
    std::map<const moMesh*, std::vector<moTriangle>> m_lists; // looked up only, never walked
};
} // namespace

void moMeshStages::mergeMeshes(moModel& root)
{
    moModel temporary;
    temporary.setName(root.getName());
    temporary.optimisable = false;
    auto optimised = std::make_unique<moMesh>();
    optimised->setName(kOptimisedMesh);
    auto* output = static_cast<moMesh*>(temporary.appendChild(std::move(optimised)));

    Merger merger(root);
    for (moNode* child = root.getFirstChild(); child != nullptr; child = child->getNextSibling())
        merger.walk(*child, temporary, *output);

    // The lists hold copies, so the old array can go now.
    root.Triangles.clear();
    while (moNode* child = root.getFirstChild())
    {
        // Deletes the node at the end of the pass, after removeChild has unlinked it.
        const std::unique_ptr<moNode> old(child);
        root.removeChild(child);
    }
    // Asks for the first child each time, so it relies on insertChild to take the child out of
    // temporary.
    while (moNode* child = temporary.getFirstChild())
        root.insertChild(child);
    merger.lay(root);
}
