#include "tools/optimiser/moChullNodeData.h"

#include "core/enLog.h"
#include "resources/moMesh.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <cctype>

namespace
{
constexpr const char* kChullTag = "$chull";
constexpr const char* kChullOpening = "$chull(";
constexpr const char* kNoName = "null";
constexpr std::size_t kLongestName = 255;
} // namespace

moChullNodeData::~moChullNodeData() = default;

template <class Visit>
void moChullNodeData::forEachTriangle(const moNode& node, Visit visit) const
{
    const moMesh* mesh = node.asMesh();
    if (!mesh || !m_model || !m_model->holdsTriangles(mesh->Index, mesh->Size))
        return;
    for (std::int32_t i = mesh->Index; i < mesh->Index + mesh->Size; ++i)
    {
        const moTriangle& triangle = m_model->Triangles[static_cast<std::size_t>(i)];
        // A triangle naming a missing position has no corners to give.
        if (!m_model->hasPositions(triangle))
            continue;
        visit(triangle);
    }
}

void moChullNodeData::run(moModel& root)
{
    m_model = &root;
    m_builder = std::make_unique<moConvexHullBuilder>();
    moNode* node = findNode(root);
    if (!node)
        return;
    const std::string name = parseName(*node);
    gather(root, *node);
    m_builder->build(name);
    m_result = m_builder->takeResult();
    m_builder.reset();
    // The root stays: the optimiser goes on working on it.
    if (node->getParent())
        delete node;
}

void moChullNodeData::gather(moModel& root, const moNode& node)
{
    m_model = &root;
    if (!m_builder)
        m_builder = std::make_unique<moConvexHullBuilder>();
    m_builder->setPointCount(countPoints(node));
    std::int32_t index = 0;
    collectPoints(node, index);
}

moNode* moChullNodeData::findNode(moNode& node)
{
    return moTreeNodeFinder::findFirstTagged(&node, kChullTag);
}

std::string moChullNodeData::parseName(const moNode& node)
{
    const std::string& text = node.getName();
    if (text.find('(') == std::string::npos || text.find(')') == std::string::npos)
    {
        logPrintf("Warning : missing $chull extension %s \n", text.c_str());
        return kNoName;
    }
    const std::string opening = kChullOpening;
    if (text.compare(0, opening.size(), opening) != 0)
        return std::string();
    std::size_t start = opening.size();
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && end - start < kLongestName)
        ++end;
    const std::string word = text.substr(start, end - start);
    return word.substr(0, word.find(')'));
}

std::int32_t moChullNodeData::countPoints(const moNode& node) const
{
    std::int32_t count = 0;
    forEachTriangle(node, [&](const moTriangle&) { count += 3; });
    for (const moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        count += countPoints(*child);
    return count;
}

void moChullNodeData::collectPoints(const moNode& node, std::int32_t& index)
{
    forEachTriangle(node, [&](const moTriangle& triangle) {
        for (int corner = 0; corner < 3; ++corner)
            m_builder->setPoint(index++, m_model->positions[triangle.V[corner]]);
    });
    for (const moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        collectPoints(*child, index);
}
