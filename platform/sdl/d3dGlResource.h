#pragma once
// What an OpenGL resource wraps: the headless resource that checks and
// records its calls and keeps its bytes. The wrapper's own counts decide when
// its GL object goes; the program's last release lets the headless resource
// count as released (a reset no longer waits), while the wrapper keeps it
// alive for as long as the device may still draw from it. GL objects are
// deleted only on the device's thread: a wrapper that dies elsewhere leaves
// its name in the shared graveyard.
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/d3d8/d3dObject.h"

struct d3dGlShared
{
    std::thread::id owner; // the thread whose context draws
    std::mutex mutex;
    std::vector<std::uint32_t> deadTextures;

    void buryTexture(std::uint32_t name)
    {
        std::lock_guard guard(mutex);
        deadTextures.push_back(name);
    }
};

template <class Inner>
class d3dGlInner
{
public:
    explicit d3dGlInner(Inner* inner) : m_inner(inner) { m_inner->bind(); }
    ~d3dGlInner() { m_inner->unbind(); }
    d3dGlInner(const d3dGlInner&) = delete;
    d3dGlInner& operator=(const d3dGlInner&) = delete;

    Inner* get() const { return m_inner; }
    // The program's last reference to the wrapper went.
    void released() { m_inner->release(); }

private:
    Inner* m_inner;
};
