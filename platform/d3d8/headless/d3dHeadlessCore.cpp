#include "platform/d3d8/headless/d3dHeadlessCore.h"

#include <cassert>
#include <cstdlib>
#include <string>

namespace
{
std::size_t poolIndex(d3dPool pool)
{
    const auto index = static_cast<std::size_t>(pool);
    assert(index < 3);
    return index < 3 ? index : 0;
}
} // namespace

d3dHeadlessCore::d3dHeadlessCore()
{
    const char* path = std::getenv(kTraceVariable);
    if (path && *path)
        m_trace = std::fopen(path, "a");
}

d3dHeadlessCore::~d3dHeadlessCore()
{
    if (m_trace)
        std::fclose(m_trace);
}

void d3dHeadlessCore::record(const d3dHeadlessCall& call)
{
    if (m_recording)
    {
        m_calls.push_back(call);
    }
    if (m_trace)
    {
        const std::string line = call.text() + "\n";
        std::fputs(line.c_str(), m_trace);
        if (call.op == d3dHeadlessOp::Present)
            std::fflush(m_trace);
    }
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
