/*
 * Replaces each fitting "$sortplane" mesh by a moSortPlane node that takes over the mesh's two
 * children. The run collects the tagged nodes first and converts them one by one, since converting
 * deletes the mesh. All checks in convert come before the first change to the tree, so a refused
 * node is left untouched. The model pointer is set only for the length of a run, and convert
 * depends on it.
 */
#include "tools/optimiser/moSortPlaneTag.h"

#include "core/text/enLog.h"
#include "resources/source/moMesh.h"
#include "resources/source/moSortPlane.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <string>

namespace
{
constexpr const char* kSortPlaneTagTag = "$sortplane";
constexpr const char* kPlus = "$side(plus)";
constexpr const char* kMinus = "$side(minus)";
constexpr int kPlaneTriangles = 2;
constexpr int kSides = 2;

enum class Side
{
    kNone,
    kPlus,
    kMinus,
};

// The child's side, logged when it has neither or both.
Side sideOf(const moNode& child)
{
    const bool plus = child.getName().find(kPlus) != std::string::npos;
    const bool minus = child.getName().find(kMinus) != std::string::npos;
    // Equal flags cover both bad cases, two tags or none, and plus alone then tells which message
    // fits.
    if (plus == minus)
    {
        logPrintf(plus ? "Node [%s] has both a $side(plus) and a $side(minus) tag!\n"
                       : "Node [%s] has neither a $side(plus) nor a $side(minus) tag!\n",
                  child.getName().c_str());
        return Side::kNone;
    }
    return plus ? Side::kPlus : Side::kMinus;
}
} // namespace

void moSortPlaneTag::run(moModel& root)
{
    m_root = &root;
    std::vector<moNode*> tagged;
    moTreeNodeFinder::findByName(&root, kSortPlaneTagTag, tagged, false);
    for (moNode* node : tagged)
    {
        logPrintf("Parsing node [%s] on the basis of $sortplane tag\n", node->getName().c_str());
        convert(*node);
    }
    m_root = nullptr;
}

bool moSortPlaneTag::convert(moNode& node)
{
    moMesh* mesh = node.asMesh();
    if (mesh == nullptr)
    {
        logPrintf("Node [%s] is not a mesh containing a plane\n", node.getName().c_str());
        return false;
    }
    const char* name = mesh->getName().c_str();
    if (mesh->Size != kPlaneTriangles)
    {
        logPrintf("Mesh [%s] is not a two triangle plane\n", name);
        return false;
    }
    if (mesh->countChildren() != kSides)
    {
        logPrintf("Mesh [%s] does not have exactly two children\n", name);
        return false;
    }
    // The count check above guarantees that both pointers are set.
    moNode* first = mesh->getFirstChild();
    moNode* second = first->getNextSibling();
    const Side firstSide = sideOf(*first);
    if (firstSide == Side::kNone)
        return false;
    const Side secondSide = sideOf(*second);
    if (secondSide == Side::kNone)
        return false;
    if (firstSide == secondSide)
    {
        logPrintf("Nodes [%s] and [%s] do not have one $side(plus) tag and one $side(minus)\n",
                  first->getName().c_str(), second->getName().c_str());
        return false;
    }

    auto plane = std::make_unique<moSortPlane>();
    plane->setName(mesh->getName());
    // A first triangle without area, or outside the model, gives a zero
    // normal: the plane then orders nothing and draws plus side first.
    plane->normal = geF3v::zero;
    // Only the first triangle defines the plane, so only that one is checked; the second may be
    // bent away from it without notice.
    if (m_root->holdsTriangles(mesh->Index, 1) && m_root->hasPositions(m_root->Triangles[mesh->Index]))
    {
        const moTriangle& t = m_root->Triangles[static_cast<std::size_t>(mesh->Index)];
        const geF3v& a = m_root->positions[t.V[0]];
        // The corner order sets the direction. Corners (0,0,2), (1,0,2) and (0,1,2) give normal
        // (0,0,1) and constant -2, so a point at height 5 lies at 5 - 2 = 3. Swapping the last two
        // corners flips the signs.
        plane->normal =
            normalised(cross(m_root->positions[t.V[1]] - a, m_root->positions[t.V[2]] - a));
        plane->constant = -dot(plane->normal, a);
    }

    moNode* parent = mesh->getParent();
    moNode* plus = firstSide == Side::kPlus ? first : second;
    moNode* minus = firstSide == Side::kPlus ? second : first;
    // The parent owns the plane from here on; the returned pointer is used to fill it.
    moNode* added = parent->appendChild(std::move(plane));
    added->insertChild(plus);
    added->insertChild(minus);
    // Keeps cleanTree from replacing a side node by its only child.
    plus->optimisable = false;
    minus->optimisable = false;
    // Comes last, because both children must have left the mesh before it goes.
    delete mesh; // its two triangles stay, referred to by no node
    return true;
}
