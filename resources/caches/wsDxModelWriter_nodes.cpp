// The node records of the mesh's tree.
#include "resources/caches/wsDxModelWriter.h"

#include "render/model/wsDxModel.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/model/wsDxObjectNode.h"
#include "render/model/wsDxSortPlaneNode.h"
#include "render/model/wsDxSphereNode.h"
#include "render/model/wsDxSwitchCaseNode.h"
#include "render/model/wsDxSwitchNode.h"
#include "resources/managers/resources_local.h"
#include "resources/caches/wsDxModelFormat.h"

namespace
{
// Stored for every negative largestLocalIndex, so the file holds one single value for that state.
constexpr std::int32_t kNotComputed = -1;

void putSphere(const wsDxSphereBounds& sphere, enByteSink& out)
{
    out.put(sphere.centre.x);
    out.put(sphere.centre.y);
    out.put(sphere.centre.z);
    out.put(sphere.radius);
}

// Reduces the attached effect to a code, as the object itself cannot be stored. The water test
// comes before the scroller test, and an effect that is neither is stored like no effect at all.
std::int32_t processorCode(const wsDxNodeProcessor& node)
{
    if (!node.effect)
        return wsDxModelFormat::kNoProcessor;
    if (node.effect->asWaterAnimator())
        return wsDxModelFormat::kWaterProcessor;
    if (node.effect->asTextureScroller())
        return wsDxModelFormat::kScrollProcessor;
    return wsDxModelFormat::kNoProcessor;
}
} // namespace

void wsDxModelWriter::writeMeshNode(const wsDxNode& node, enByteSink& out) const
{
    // The node must be a mesh node, since the result of asMesh is dereferenced unchecked;
    // writeNode tests this before it calls. The cast only gives access to asMesh, and the node is
    // read, not changed.
    const wsDxNodeProcessor& mesh = *const_cast<wsDxNode&>(node).asMesh();
    out.put(mesh.firstVertex);
    out.put(mesh.largestLocalIndex < 0 ? kNotComputed : mesh.largestLocalIndex);
    out.put(mesh.firstIndex);
    out.put(mesh.indexCount);
    out.put(mesh.clampMode);
    out.put(processorCode(mesh));
    out.put(mesh.mipBias);
    out.put(static_cast<std::uint8_t>(mesh.transparent));
    out.put(static_cast<std::uint8_t>(mesh.alphaTest));
    out.put(static_cast<std::uint8_t>(mesh.vertexColours));
    out.put(static_cast<std::uint8_t>(mesh.hasMaterial));
    out.put(static_cast<std::int32_t>(mesh.flags));
    // The number of texture layers goes ahead of the names, and layers without a texture keep
    // their place, so a name's position tells its layer.
    out.put(static_cast<std::int32_t>(wsDxNodeProcessor::kTextureCount));
    for (const std::uint32_t texture : mesh.textures)
    {
        // A layer without a texture stores no name, which reads back as none.
        const enName name = texture != 0 && m_textureName ? m_textureName(texture) : enName();
        out.putText(cachedTextureName(name));
    }
}

// Writes the tree depth first: a node's tag and own fields, its child count, then each child's
// whole record. No parent links are stored; the counts alone give the nesting. The first kind that
// matches decides the tag, and a node that matches none is stored as a plain node with its
// children.
void wsDxModelWriter::writeNode(const wsDxModel& model, wsDxNode& node, enByteSink& out) const
{
    namespace f = wsDxModelFormat;
    if (node.asGroup())
        out.put(f::kGroupNode);
    else if (node.asMesh())
    {
        out.put(f::kMeshNode);
        writeMeshNode(node, out);
    }
    else if (const wsDxSphereNode* sphere = node.asSphere())
    {
        out.put(f::kSphereNode);
        putSphere(*sphere, out);
    }
    else if (const wsDxObjectNode* object = node.asObject())
    {
        out.put(f::kObjectNode);
        putSphere(*object, out);
    }
    else if (const wsDxSortPlaneNode* plane = node.asSortPlane())
    {
        out.put(f::kSortPlaneNode);
        out.put(plane->normal.x);
        out.put(plane->normal.y);
        out.put(plane->normal.z);
        out.put(plane->constant);
    }
    else if (node.asBoind())
        out.put(f::kBoindNode);
    else if (const wsDxSwitchNode* switchNode = node.asSwitch())
    {
        out.put(f::kSwitchNode);
        enName name;
        std::int32_t states = 0;
        // The node holds only an index into the model's switch table, so the name and state count
        // are looked up and stored in its place. Without a table the name is empty and the count
        // stays 0.
        if (!model.switches || !model.switches->find(switchNode->switchIndex, name, states))
            name = enName();
        out.putText(nameText(name));
        out.put(states);
    }
    else if (const wsDxSwitchCaseNode* switchCase = node.asSwitchCase())
    {
        out.put(f::kSwitchCaseNode);
        out.put(switchCase->caseNumber);
    }
    else
        out.put(f::kPlainNode);
    // This must equal the number of records the loop below writes, or the next sibling's tag would
    // be taken for part of this subtree. A leaf stores 0.
    out.put(static_cast<std::int32_t>(node.countChildren()));
    for (wsDxNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        writeNode(model, *child, out);
}
