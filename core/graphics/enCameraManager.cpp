/*
 * Owns the shared set of cameras and runs the per-step passes over those in use.
 */
#include "core/graphics/enCameraManager.h"

#include <algorithm>

enCameraManager& enCameraManager::instance()
{
    static enCameraManager* manager = new enCameraManager;
    return *manager;
}

void enCameraManager::setCamerasInUse(int count)
{
    m_inUse = std::clamp(count, 1, kCameraCount);
}

void enCameraManager::reset()
{
    // Covers the unused cameras too, unlike the per-step loops, so stale settings do not return
    // when more are brought into use.
    for (enCamera& camera : m_cameras)
        camera.reset();
    m_inUse = 1;
}

void enCameraManager::savePreviousAll()
{
    for (int i = 0; i < m_inUse; ++i)
        m_cameras[i].savePrevious();
}

void enCameraManager::updateAll()
{
    for (int i = 0; i < m_inUse; ++i)
        m_cameras[i].updateFrustum();
}
