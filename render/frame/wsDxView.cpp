/*
 * Keeps the device's view, projection and world matrices in line with the current camera. setWorld
 * is the main path: a scene or sky draw goes through setTransforms, which blends the camera into
 * the matrix that billboards and sky objects read next, and other modes go through set2d. Two
 * flags record which space was set last; set2d clears m_transformsCurrent so that the next 3D draw
 * sets the view again.
 */
#include "render/frame/wsDxView.h"

#include <cmath>

#include "core/graphics/enCamera.h"
#include "core/geometry/geTolerances.h"
#include "platform/d3dx/d3dxMatrix.h"
#include "render/frame/wsDxHardware.h"
#include "render/frame/wsDxMatrix.h"
#include "render/model/wsDxPoseBlend.h"
#include "render/state/wsDxStateCache.h"

wsDxView::wsDxView(const wsDxHardware& renderer, wsDxStateCache& cache) : m_renderer(renderer), m_cache(cache)
{
}

void wsDxView::applyViewport()
{
    if (!m_camera)
        return;
    d3dViewport viewport;
    viewport.x = static_cast<std::uint32_t>(m_camera->viewportLeft);
    viewport.y = static_cast<std::uint32_t>(m_camera->viewportTop);
    viewport.width = static_cast<std::uint32_t>(m_camera->viewportWidth);
    viewport.height = static_cast<std::uint32_t>(m_camera->viewportHeight);
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    m_cache.streams().setViewport(viewport);
}

void wsDxView::setTransforms(int setting)
{
    if (setting == -1 && m_transformsCurrent)
        return;
    if (!m_camera)
        return;

    // Only setting 0 rewrites the projection, so after set2d a call with 0 is what brings the
    // perspective back.
    if (setting == 0)
    {
        const enViewRange& range = m_renderer.viewRange();
        // Outside the editors the far plane lies at twice the view range: a farDistance of 500
        // gives 1000.
        const float farPlane = m_renderer.editorsOpen() ? kEditorFarPlane : 2.0f * range.farDistance;
        // A collapsed viewport would give an infinite aspect.
        const float aspect = m_camera->viewportHeight > 0 ? static_cast<float>(m_camera->viewportWidth) /
                                                                static_cast<float>(m_camera->viewportHeight)
                                                          : 1.0f;
        d3dMatrix projection;
        d3dxMatrixPerspectiveFovLH(projection, m_camera->verticalFov() * kDegreesToRadians, aspect,
                                   range.nearDistance, farPlane);
        m_cache.transforms().set(d3dTransform::Projection, projection);
    }

    wsDxBlendPose(m_camera->previous, m_camera->current, m_renderer.interpolation(), m_cameraMatrix);
    // The camera looks along -forward; the view space looks along +z.
    geF44m eye = m_cameraMatrix;
    eye.setRow(2, -m_cameraMatrix.row(2));
    geF44m view;
    invertAffineMatrix44(eye, view);
    m_cache.transforms().set(d3dTransform::View, wsDxToDevice(view));
    m_transformsCurrent = true;
    m_2d = false;
}

void wsDxView::set2d()
{
    d3dMatrix projection;
    d3dxMatrixOrthoOffCenterLH(projection, 0.0f, kScreenWidth, 0.0f, kScreenHeight, -kScreenDepth, kScreenDepth);
    m_cache.transforms().set(d3dTransform::Projection, projection);
    m_cache.transforms().set(d3dTransform::View, d3dMatrix::identity());
    m_2d = true;
    m_transformsCurrent = false;
}

void wsDxView::turnToCamera(geF44m& matrix, std::int32_t billboard) const
{
    // Read before the rows are overwritten. Row 0 stands for all three, so a uniform scale is
    // assumed: a row of length 2 gives a scale of 2.
    const float scale = matrix.row(0).length();
    if (billboard == kBillboardUpright)
    {
        // Dropping y keeps the object vertical. With the camera tilted by 60 degrees, forward
        // keeps length 0.5, so rows 0 and 2 get half the scale and row 1 all of it.
        geF3v forward = m_cameraMatrix.row(2);
        forward.y = 0.0f;
        if (std::fabs(forward.x) <= geUnitTolerance && std::fabs(forward.z) <= geUnitTolerance)
            forward.x = 1.0f; // looking straight up or down; not renormalised
        const geF3v up = geF3v::unitY;
        matrix.setRow(0, cross(up, forward) * scale);
        matrix.setRow(1, up * scale);
        matrix.setRow(2, forward * scale);
    }
    else if (billboard == kBillboardFacing)
    {
        for (int i = 0; i < 3; ++i)
            matrix.setRow(i, m_cameraMatrix.row(i) * scale);
    }
}

void wsDxView::setWorldTransform(const geF44m& matrix)
{
    m_cache.transforms().set(d3dTransform::World, wsDxToDevice(matrix));
}

void wsDxView::setWorld(const geF44m& matrix, std::int32_t drawMode, int setting, std::int32_t billboard)
{
    geF44m world = matrix;
    if (drawMode != kDrawScene && drawMode != kDrawSky)
    {
        set2d();
    }
    else
    {
        setTransforms(setting);
        turnToCamera(world, billboard);
        if (drawMode == kDrawSky)
        {
            // Only x and z follow the camera; the height stays as the caller placed it.
            world.m[3][0] = m_cameraMatrix.m[3][0];
            world.m[3][2] = m_cameraMatrix.m[3][2];
        }
    }
    setWorldTransform(world);
}

void wsDxView::setWorld2d(const geF44m& matrix, std::int32_t mode, int, std::int32_t billboard)
{
    geF44m world = matrix;
    // View and projection are left as they are, so they must be set beforehand; a billboard uses
    // the camera matrix of the last setTransforms.
    if (mode == kDrawScene)
        turnToCamera(world, billboard);
    setWorldTransform(world);
}
