#pragma once

#include "core/graphics/enCamera.h"

#include <cassert>

// The camera set: four cameras, made once and never replaced, of which the
// first 1 to 4 are in use (more are clamped, fewer than 1 taken as 1). The
// main loop saves every camera's previous matrix before a step and updates
// the frusta after it. Main thread only.
class enCameraManager
{
public:
    static constexpr int kCameraCount = 4;

    static enCameraManager& instance();

    enCamera& getCamera(int index)
    {
        assert(index >= 0 && index < kCameraCount);
        return m_cameras[index];
    }
    int getCamerasInUse() const { return m_inUse; }
    // Clamped to [1, kCameraCount]: the set holds four cameras.
    void setCamerasInUse(int count);

    // Every camera back to its defaults; one camera in use.
    void reset();
    void savePreviousAll();
    void updateAll();

private:
    enCameraManager() = default;

    enCamera m_cameras[kCameraCount];
    int m_inUse = 1;
};
