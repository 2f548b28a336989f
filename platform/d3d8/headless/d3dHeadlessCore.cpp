/*
 * Keeps the call list and the per-pool resource counts. Each call goes to the trace, but to the
 * list only while recording. Nothing here takes the mutex, so callers must hold it.
 */
#include "platform/d3d8/headless/d3dHeadlessCore.h"

#include <cassert>

namespace
{
std::size_t poolIndex(d3dPool pool)
{
    const auto index = static_cast<std::size_t>(pool);
    assert(index < 3);
    // With asserts compiled out, an unexpected pool is counted under index 0.
    return index < 3 ? index : 0;
}
} // namespace

void d3dHeadlessCore::record(const d3dCall& call)
{
    if (m_recording)
    {
        m_calls.push_back(call);
    }
    m_trace.write(call);
}

void d3dHeadlessCore::startRecording()
{
    m_calls.clear();
    m_recording = true;
}

void d3dHeadlessCore::stopRecording()
{
    m_recording = false;
}

void d3dHeadlessCore::resourceMade(d3dPool pool)
{
    ++m_live[poolIndex(pool)];
}

void d3dHeadlessCore::resourceReleased(d3dPool pool)
{
    --m_live[poolIndex(pool)];
}

std::uint32_t d3dHeadlessCore::liveResources(d3dPool pool) const
{
    return m_live[poolIndex(pool)];
}
