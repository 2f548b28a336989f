#pragma once
// What a headless device shares with the resources it made, and what outlives
// it while they do: the lock that serialises calls (devices are made for use
// from several threads), the call recorder, serial numbers and the count of
// resources still held by the program, by pool; and the trace of its calls
// (d3dCallTrace), so a test can follow a running program.
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/d3d8/d3dCall.h"
#include "platform/d3d8/d3dCallTrace.h"
#include "platform/d3d8/d3dTypes.h"

class d3dHeadlessCore
{
public:
    static constexpr const char* kTraceVariable = d3dCallTrace::kVariable;

    d3dHeadlessCore() = default;
    d3dHeadlessCore(const d3dHeadlessCore&) = delete;
    d3dHeadlessCore& operator=(const d3dHeadlessCore&) = delete;

    std::recursive_mutex mutex;

    void record(const d3dCall& call);
    void startRecording();
    void stopRecording();
    bool recording() const { return m_recording; }
    const std::vector<d3dCall>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }

    std::uint32_t newSerial() { return m_nextSerial++; }

    void resourceMade(d3dPool pool);
    void resourceReleased(d3dPool pool);
    std::uint32_t liveResources(d3dPool pool) const;

private:
    d3dCallTrace m_trace;
    bool m_recording = false;
    std::vector<d3dCall> m_calls;
    std::uint32_t m_nextSerial = 1;
    std::uint32_t m_live[3] = {}; // by d3dPool
};
