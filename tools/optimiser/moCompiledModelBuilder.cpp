/*
 * Walks the source tree depth first and appends a compiled node for each kind it recognises, while
 * all meshes fill the one vertex and index store of the model. Meshes go through emitMesh, which
 * also records the compiled vertices made from each source position. remapAnimation relies on
 * those records and on the final vertex count, so it belongs after buildTree.
 */
#include "tools/optimiser/moCompiledModelBuilder.h"

#include "render/model/wsDxBoindNode.h"
#include "render/model/wsDxGroupNode.h"
#include "render/model/wsDxObjectNode.h"
#include "render/model/wsDxSortPlaneNode.h"
#include "render/model/wsDxSwitchCaseNode.h"
#include "render/model/wsDxSwitchNode.h"
#include "resources/source/moObject.h"
#include "resources/source/moSortPlane.h"
#include "resources/source/moSwitch.h"
#include "resources/source/moSwitchCase.h"
#include "core/text/enLog.h"

// Uses the model's mesh or makes one that the model owns; m_mesh is only a reference to it.
moCompiledModelBuilder::moCompiledModelBuilder(moModel& source, wsDxModel& model, bool secondUv)
    : m_source(source), m_model(model), m_mesh(model.mesh ? *model.mesh : *(model.mesh = std::make_unique<wsDxMesh>())),
      m_secondUv(secondUv)
{
    m_mesh.textureSets.resize(secondUv ? 2 : 1);
    m_sourcePoints.resize(static_cast<std::size_t>(source.positions.size()));
}

void moCompiledModelBuilder::buildTree(wsDxNode& rootGroup)
{
    visit(m_source, rootGroup);
}

void moCompiledModelBuilder::visit(const moNode& node, wsDxNode& parent)
{
    moNode& source = const_cast<moNode&>(node);
    wsDxNode* made = nullptr;
    wsDxNode* childParent = &parent;
    if (const moMesh* mesh = source.asMesh())
    {
        emitMesh(parent, *mesh);
        // One mesh can become several sibling nodes, so its children go below the parent's last
        // child, or to the parent itself when that has no children.
        if (parent.getLastChild() != nullptr)
            childParent = parent.getLastChild();
    }
    else if (source.asGroup() != nullptr || source.asUnknown() != nullptr)
        made = parent.appendChild(std::make_unique<wsDxGroupNode>());
    else if (source.asBoind() != nullptr)
        made = parent.appendChild(std::make_unique<wsDxBoindNode>());
    else if (const moObject* object = source.asObject())
    {
        auto compiled = std::make_unique<wsDxObjectNode>();
        compiled->centre = object->centre;
        compiled->radius = object->radius;
        compiled->radiusSquared = object->radius * object->radius;
        made = parent.appendChild(std::move(compiled));
    }
    else if (const moSortPlane* plane = source.asSortPlane())
    {
        auto compiled = std::make_unique<wsDxSortPlaneNode>();
        compiled->normal = plane->normal;
        compiled->constant = plane->constant;
        made = parent.appendChild(std::move(compiled));
    }
    else if (const moSwitch* switchNode = source.asSwitch())
    {
        // The node and the table entry must carry the same index, so it advances only after both
        // are made. An outer switch is numbered before those inside it.
        made = parent.appendChild(std::make_unique<wsDxSwitchNode>(nextSwitchIndex));
        if (m_model.switches == nullptr)
            m_model.switches = std::make_unique<wsDxSwitchTable>();
        m_model.switches->set(enName(switchNode->switchName.c_str()), nextSwitchIndex, switchNode->caseCount);
        ++nextSwitchIndex;
    }
    else if (const moSwitchCase* switchCase = source.asSwitchCase())
        made = parent.appendChild(std::make_unique<wsDxSwitchCaseNode>(switchCase->caseNumber));

    // When no branch matched, made is still null and the children join the current parent, so that
    // level drops out of the compiled tree.
    if (made != nullptr)
        childParent = made;
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        visit(*child, *childParent);
    if (made != nullptr && made->asBoind() != nullptr)
        made->asBoind()->buildTable();
}

std::unique_ptr<wsDxAnimation> moCompiledModelBuilder::remapAnimation() const
{
    if (m_source.Animation.empty())
        return nullptr;
    const int vertices = m_mesh.vertexCount();
    // Widened before multiplying, since the product can pass the int range. 100 frames of 50,000
    // vertices make 5,000,000 points, above the limit of 4,194,304.
    const std::int64_t points = static_cast<std::int64_t>(m_source.Animation.size()) * vertices;
    if (points > kMostAnimationPoints)
    {
        logPrintf("moCompiledModelBuilder: animation of %d frames of %d vertices is too large - left out\n",
                  static_cast<int>(m_source.Animation.size()), vertices);
        return nullptr;
    }
    auto animation = std::make_unique<wsDxAnimation>();
    for (const geF3vArray& sourceFrame : m_source.Animation)
    {
        auto frame = std::make_unique<geF3vArray>();
        frame->reserve(vertices);
        for (int i = 0; i < vertices; ++i)
            frame->append(geF3v::zero);
        // A source frame may hold fewer points than the model has positions; vertices it does not
        // reach keep the zero set above.
        const int points = std::min(sourceFrame.size(), static_cast<int>(m_sourcePoints.size()));
        for (int i = 0; i < points; ++i)
        {
            // A position used with different colours, coordinates or normals has several compiled
            // vertices, and all of them must move together.
            for (const std::int32_t f : m_sourcePoints[static_cast<std::size_t>(i)])
                (*frame)[f] = sourceFrame[i];
        }
        animation->append(std::move(frame));
    }
    return animation;
}
