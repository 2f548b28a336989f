/*
 * Finds a node tagged "$chull", feeds the triangle corners of its subtree to a hull builder and
 * deletes the node once the hulls are built. Gathering walks the subtree twice, first to count the
 * corners and then to store them. Both walks look corners up through m_model, which has to be set
 * before them.
 */
#include "tools/optimiser/moChullNodeData.h"

#include "core/text/enLog.h"
#include "tools/optimiser/moMeshCorners.h"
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
    // run has already made a builder; a direct call to gather gets one here.
    if (!m_builder)
        m_builder = std::make_unique<moConvexHullBuilder>();
    // The count sizes the builder before the points go in, so both walks must visit the same
    // triangles: 4 triangles give 12 points, at indices 0 to 11.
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
    // A name with both brackets but the tag further along, such as "hull$chull(a)", gives an empty
    // name, not "null".
    if (text.compare(0, opening.size(), opening) != 0)
        return std::string();
    std::size_t start = opening.size();
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    std::size_t end = start;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])) && end - start < kLongestName)
        ++end;
    const std::string word = text.substr(start, end - start);
    // "$chull( body )" yields the word "body" as it stands, while "$chull(body)" yields "body)"
    // and loses the bracket here.
    return word.substr(0, word.find(')'));
}

std::int32_t moChullNodeData::countPoints(const moNode& node) const
{
    std::int32_t count = 0;
    // Corners count per triangle, shared or not: a quad of two triangles counts 6.
    if (m_model)
        forEachMeshCorners(*m_model, node, [&](const geF3v&, const geF3v&, const geF3v&) { count += 3; });
    for (const moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        count += countPoints(*child);
    return count;
}

void moChullNodeData::collectPoints(const moNode& node, std::int32_t& index)
{
    if (m_model)
        forEachMeshCorners(*m_model, node, [&](const geF3v& a, const geF3v& b, const geF3v& c) {
            for (const geF3v* corner : {&a, &b, &c})
                m_builder->setPoint(index++, *corner);
        });
    for (const moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        collectPoints(*child, index);
}
