#pragma once

#include <functional>

class wsDxStateCache;

// What the Direct3D framework asks of the renderer and of the video player
// when a device is made, lost, restored or released. Each hook is empty (does
// nothing) until its owner fills it: the graphics root fills the first four
// when it is made, the video player the last. Main thread only.
struct wsDxRendererHooks
{
    std::function<void()> setDefaultStates;       // the graphics root's default states
    std::function<wsDxStateCache*()> stateCache;  // the root's state cache, or null
    std::function<void()> releaseAllBuffers;      // the buffer pool, when the device goes
    std::function<void()> releaseDynamicBuffers;  // the buffer pool, before a device reset
    std::function<void()> abortVideo;             // stop playback before the overlay surface goes

    static wsDxRendererHooks& instance();
};
