#pragma once

#include <cstdint>

#include "core/geometry/geF44m.h"

class enCamera;
class wsDxHardware;
class wsDxStateCache;

// Turns the current camera into the device's viewport, projection and view
// transforms, and places each drawn object: the 640 by 480 screen space of
// 2D drawing (y up, origin at the lower left), camera-facing billboards and
// sky objects that follow the camera. The view matrix is blended between
// the camera's last two steps by the renderer's frame fraction. Everything
// reaches the device through the state cache, so unchanged matrices cost a
// comparison. Owned by the graphics root.
class wsDxView
{
public:
    static constexpr float kScreenWidth = 640.0f;
    static constexpr float kScreenHeight = 480.0f;
    static constexpr float kScreenDepth = 1000.0f;
    static constexpr float kDegreesToRadians = 0.017453292f;
    static constexpr float kEditorFarPlane = 100000.0f;

    // Draw modes of setWorld.
    static constexpr std::int32_t kDrawScene = 0;
    static constexpr std::int32_t kDrawSky = 2;
    // Billboard types.
    static constexpr std::int32_t kBillboardUpright = 1;
    static constexpr std::int32_t kBillboardFacing = 2;

    // The renderer gives the frame fraction, the view range and the editors' state.
    wsDxView(const wsDxHardware& renderer, wsDxStateCache& cache);

    void setCamera(enCamera* camera) { m_camera = camera; }
    enCamera* getCamera() const { return m_camera; }

    // The camera's rectangle as the viewport; nothing without a camera.
    void applyViewport();
    // setting 0: also the projection; -1: nothing while the 3D transforms
    // are current. Needs a camera.
    void setTransforms(int setting);
    // The fixed 2D space: orthographic 640 by 480, identity view.
    void set2d();
    void setWorld(const geF44m& matrix, std::int32_t drawMode, int setting, std::int32_t billboard);
    void setWorld2d(const geF44m& matrix, std::int32_t mode, int setting, std::int32_t billboard);

    // The camera matrix of the last setTransforms: right, up, forward, eye.
    const geF44m& cameraMatrix() const { return m_cameraMatrix; }
    bool transformsCurrent() const { return m_transformsCurrent; }
    bool is2d() const { return m_2d; }

private:
    void turnToCamera(geF44m& matrix, std::int32_t billboard) const;
    void setWorldTransform(const geF44m& matrix);

    const wsDxHardware& m_renderer;
    wsDxStateCache& m_cache;
    enCamera* m_camera = nullptr; // not owned
    bool m_transformsCurrent = false;
    bool m_2d = false;
    geF44m m_cameraMatrix = geF44m::identity;
};
