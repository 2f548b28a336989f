#pragma once
// What tests can script of the media graphs: any operation fails with a code
// for the next few calls, frames stream at their rate or as fast as taken,
// and the last graph made can be reached to queue events as a window or
// decoder would. reset() restores the defaults. Safe to call from any thread.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/dshow/dshowTypes.h"

class dshowGraph;

enum class dshowOp
{
    createGraph,
    createOverlayMixer,
    addFilter,
    exclusiveMode,
    renderFile,
    addSource,
    connect,
    mediaControl,
    mediaEvent,
    basicAudio,
    mediaSeeking,
    run,
    pause,
    getState,
    seek,
    count
};

class dshowMachine
{
public:
    static dshowMachine& current();

    void reset();
    // The operation answers code the next `times` calls (-1: every call).
    void fail(dshowOp op, dshowResult code, int times = -1);
    // The code of this call (Ok unless failed on request), counting it.
    dshowResult take(dshowOp op);

    // Paced (the default): frame n is due n / rate seconds after the run.
    void setPaced(bool paced);
    bool paced();

    // While held, streams wait before each frame; a test releases them when
    // it wants frames, so no step races the stream.
    void holdStreams(bool held);
    // Lets held streams pass that many more frames, then hold again (a test
    // that looks at each frame).
    void passFrames(int frames);
    // Waits while streams are held, until stopped() is true.
    void waitForStreamRelease(const std::function<bool()>& stopped);
    // Lets waiting streams look at their stop flags again.
    void wakeStreams();

    // The graph made last, while it lives.
    void setLastGraph(const std::shared_ptr<dshowGraph>& graph);
    std::shared_ptr<dshowGraph> lastGraph();

private:
    static constexpr std::size_t kOps = static_cast<std::size_t>(dshowOp::count);

    std::mutex m_mutex;
    std::array<dshowResult, kOps> m_codes{};
    std::array<int, kOps> m_remaining{};
    bool m_paced = true;
    bool m_held = false;
    int m_passing = 0; // frames held streams may still pass
    std::condition_variable m_released;
    std::weak_ptr<dshowGraph> m_last;
};
