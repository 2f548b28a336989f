/*
 * Holds what one entity needs to draw a shared model: its blended pose, a pin on the model and, if
 * deformed, a private copy of mesh and draw tree. makePrivateCopy builds the copy once; then
 * useCopy lends it to the model, the caller changes the vertices through copyInUse, and
 * rebuildCopy updates the device data and swaps back. m_swapped records which side holds which
 * data, and each step depends on it.
 */
#include "render/model/wsDxModelInstance.h"

#include <utility>

#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "render/frame/wsDxGraphics.h"
#include "render/model/wsDxMesh.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxModelNodeRef.h"
#include "render/model/wsDxModelWalk.h"
#include "render/model/wsDxPoseBlend.h"
#include "render/frame/wsDxResources.h"
#include "render/shaders/wsDxShaderMeshNode.h"

namespace
{
// The vertex data without device slots, and a clone of the source tree.
std::unique_ptr<wsDxMesh> copyVertexData(const wsDxMesh& from)
{
    // The slots and scratch keep their defaults; copied slot numbers would make the copy's
    // destructor release the model's own buffers.
    auto copy = std::make_unique<wsDxMesh>();
    copy->positions = from.positions;
    copy->normals = from.normals;
    copy->colours = from.colours;
    copy->textureSets = from.textureSets;
    copy->indices = from.indices;
    copy->format = from.format;
    if (from.root)
        copy->root = from.root->clone();
    return copy;
}

void clearSlots(wsDxNode* node)
{
    // Goes through the whole subtree, as draw nodes may sit below other nodes.
    for (wsDxNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
        clearSlots(child);
    if (wsDxShaderMeshNode* mesh = node->asMeshDraw())
    {
        mesh->renderData().vertexSlots.clear();
        mesh->renderData().indexSlot = 0;
    }
}
} // namespace

wsDxModelInstance::wsDxModelInstance(bool fog) : fogAllowed(fog ? 1 : 0)
{
}

wsDxModelInstance::~wsDxModelInstance()
{
    // A copy the model still holds goes back, so the model never keeps ours.
    if (m_swapped)
        swapWithModel();
    // Comes after the swap, which still writes through model.
    if (m_pin != 0)
        wsDxGraphics::instance().resources()->unpinModel(m_pin);
}

void wsDxModelInstance::rememberPose(enEntity& entity)
{
    previousPose = entity.get3d().getMatrix();
}

void wsDxModelInstance::interpolate(enEntity& entity, float blend)
{
    const en3d& part = entity.get3d();
    // Set before the early returns, so it is current for unblended parts too.
    fraction = blend;
    if ((part.flags & en3d::kInterpolated) == 0)
    {
        world = part.getMatrix();
        return;
    }
    if (en3d::InterpolationCallback* callback = part.getInterpolationCallback())
    {
        callback->blend(entity, blend, previousPose, world);
        return;
    }
    wsDxBlendPose(previousPose, part.getMatrix(), blend, world);
}

void wsDxModelInstance::holdModel(enName name, wsDxModel* drawn)
{
    // Refreshed even when the name, and so the pin, stays the same.
    model = drawn;
    if (name == m_held)
        return;
    wsDxResources* resources = wsDxGraphics::instance().resources();
    if (m_pin != 0)
        resources->unpinModel(m_pin);
    m_held = name;
    // A default name takes no pin, and 0 marks that.
    m_pin = m_held != enName() ? resources->pinModel(m_held) : 0;
}

void wsDxModelInstance::swapWithModel()
{
    // Only pointers change hands, so a second call undoes the first. model must not be null.
    std::swap(model->mesh, m_copyMesh);
    std::swap(model->drawTree, m_copyTree);
    m_swapped = !m_swapped;
}

void wsDxModelInstance::makePrivateCopy()
{
    if (model == nullptr || model->mesh == nullptr || hasPrivateCopy())
        return;
    m_copyMesh = copyVertexData(*model->mesh);
    // The draw tree is a second clone because building replaces nodes in it, while the mesh's own
    // root must remain as the source for rebuildCopy.
    m_copyTree = std::make_unique<wsDxModelNodeRef>(m_copyMesh->root ? m_copyMesh->root->clone() : nullptr);
    // The walk builds the draw nodes of whatever model it is given.
    swapWithModel();
    wsDxModelWalk walk;
    walk.setModel(model);
    walk.buildNodes(model->drawTree->get());
    swapWithModel();
    if (m_copyTree->get() != nullptr)
        clearSlots(m_copyTree->get());
    // The swaps move ownership but not the object, so this pointer stays good while the model
    // holds the copy.
    drawTree = m_copyTree.get();
}

void wsDxModelInstance::useCopy()
{
    // A repeated call must stop here, since another swap would hand the model its own data back.
    if (model == nullptr || m_swapped || m_copyTree == nullptr)
        return;
    swapWithModel();
}

void wsDxModelInstance::rebuildCopy()
{
    if (!m_swapped)
        return;
    // Runs while the copy is still swapped in, so that model->mesh is the changed data.
    wsDxModelWalk walk;
    walk.setModel(model);
    walk.buildWater(model->mesh->root.get(), model->drawTree->get());
    swapWithModel();
}

wsDxMesh* wsDxModelInstance::copyInUse() const
{
    return m_swapped ? model->mesh.get() : nullptr;
}
