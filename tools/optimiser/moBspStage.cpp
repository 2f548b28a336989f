/*
 * Collects the triangles below each topmost node tagged "$bsp" into a builder and wraps the
 * finished tree in a split node that the caller can take. Two optional passes come first: one
 * writes the "$nodraw" corners to the broker, the other deletes the "$nodraw" subtrees. The tree
 * walks share m_root for their corner lookups, so build sets it before starting any of them.
 */
#include "tools/optimiser/moBspStage.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "resources/source/moMesh.h"
#include "tools/optimiser/moMeshCorners.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <cstdio>
#include <string>

namespace
{
constexpr const char* kBspTag = "$bsp";
constexpr const char* kNoDrawTag = "$nodraw";
constexpr const char* kSkirtTag = "$skirt";
constexpr const char* kDrawTag = "$draw";
constexpr const char* kStoreNoDrawPath = "BSP/StoreNoDrawPolys";
constexpr const char* kDiscardNoDrawPath = "BSP/DiscardNoDrawPolys";
constexpr const char* kStoreAllPath = "BSP/StoreAllPolys";
constexpr const char* kNoDrawSizePath = "BSP/NoDrawVertSize";
constexpr const char* kNoDrawVertFormat = "BSP/NoDrawVert%d";

// The collision tags are matched as written.
bool isNamed(const moNode& node, const char* tag)
{
    // A substring match, so "wall$bsp_2" counts as tagged and one name can carry several tags.
    return node.getName().find(tag) != std::string::npos;
}

// Whether the node is the other one or lies below it.
bool isWithin(const moNode& node, const moNode& other)
{
    for (const moNode* at = &node; at; at = at->getParent())
    {
        if (at == &other)
            return true;
    }
    return false;
}

bool brokerBool(const char* path)
{
    return enBroker::instance().getBool(enName(path));
}
} // namespace

moBspStage::~moBspStage() = default;

template <class Visit>
void moBspStage::forEachTriangle(const moNode& node, Visit visit) const
{
    forEachMeshCorners(*m_root, node, visit);
}

bool moBspStage::build(moModel& root, moBspFaceTable& faceTable)
{
    m_root = &root;
    m_builder = std::make_unique<moBspBuilder>();
    m_builder->readSettings();

    // The two optional passes work on this first tagged node alone.
    moNode* bspNode = findBspNode(root);
    if (!bspNode)
    {
        m_builder.reset();
        return false;
    }
    // Storing comes before discarding, which deletes the nodes whose corners are stored; with both
    // switches on the broker still gets them.
    if (brokerBool(kStoreNoDrawPath))
    {
        std::vector<geF3v> corners;
        collectNoDraw(*bspNode, corners);
        storeNoDrawPolys(corners);
    }
    if (brokerBool(kDiscardNoDrawPath))
        discardNoDraw(*bspNode); // bspNode may be gone after this
    const bool storeAll = brokerBool(kStoreAllPath);

    // Starts again from the root, because the discard may have deleted bspNode; this also picks up
    // further "$bsp" subtrees.
    addBspNodes(root);
    m_builder->build(storeAll, faceTable);
    m_result = std::make_unique<moBspSplitNode>(*m_builder);
    m_builder.reset();
    return true;
}

moNode* moBspStage::findBspNode(moNode& node) const
{
    return moTreeNodeFinder::findFirstTagged(&node, kBspTag);
}

// Stops at the topmost "$nodraw" node and hands its whole subtree to collectNoDrawMesh, so nested
// "$nodraw" nodes are not collected twice.
void moBspStage::collectNoDraw(moNode& node, std::vector<geF3v>& corners) const
{
    if (isNamed(node, kNoDrawTag))
    {
        collectNoDrawMesh(node, corners);
        return;
    }
    for (moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        collectNoDraw(*child, corners);
}

void moBspStage::collectNoDrawMesh(moNode& node, std::vector<geF3v>& corners) const
{
    // A "$skirt" node leaves out its own triangles only; its children are still visited.
    if (!isNamed(node, kSkirtTag))
    {
        forEachTriangle(node, [&](const geF3v& a, const geF3v& b, const geF3v& c) {
            corners.push_back(a);
            corners.push_back(b);
            corners.push_back(c);
        });
    }
    for (moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        collectNoDrawMesh(*child, corners);
}

void moBspStage::storeNoDrawPolys(const std::vector<geF3v>& corners)
{
    enBroker& broker = enBroker::instance();
    // The size counts corners, not triangles: two triangles store 6, as NoDrawVert0 to
    // NoDrawVert5. Entries of a longer earlier list are not removed here, so the size tells which
    // ones are current.
    broker.setInt(enName(kNoDrawSizePath), static_cast<std::int32_t>(corners.size()));
    char path[40];
    for (std::size_t i = 0; i < corners.size(); ++i)
    {
        std::snprintf(path, sizeof(path), kNoDrawVertFormat, static_cast<int>(i));
        broker.setVector3(enName(path), corners[i]);
    }
}

void moBspStage::discardNoDraw(moNode& bspNode)
{
    moNode* skirt = moTreeNodeFinder::findFirstByName(&bspNode, kSkirtTag);
    moNode* draw = moTreeNodeFinder::findFirstByName(&bspNode, kDrawTag);
    if (skirt && draw)
    {
        // Putting the skirt below its own descendant would close a loop in the tree. The test also
        // holds when both searches return the same node.
        if (isWithin(*draw, *skirt))
            logPrintf("moBspStage: the skirt [%s] holds the drawn part [%s] - not moved\n", skirt->getName().c_str(),
                      draw->getName().c_str());
        else
            draw->insertChild(skirt);
    }
    // A "$bsp" node that is also "$nodraw" goes with its subtree; the model
    // root is never deleted: only the "$nodraw" nodes below it go.
    moTreeNodeFinder::deleteNamed(&bspNode, kNoDrawTag);
}

void moBspStage::addBspNodes(moNode& node)
{
    // Does not look for tags below a tagged node, as addMeshTriangles takes that whole subtree;
    // otherwise nested "$bsp" nodes would add their triangles twice.
    if (isNamed(node, kBspTag))
    {
        addMeshTriangles(node);
        return;
    }
    for (moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        addBspNodes(*child);
}

void moBspStage::addMeshTriangles(moNode& node)
{
    forEachTriangle(node, [&](const geF3v& a, const geF3v& b, const geF3v& c) { m_builder->addTriangle(a, b, c); });
    for (moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        addMeshTriangles(*child);
}
