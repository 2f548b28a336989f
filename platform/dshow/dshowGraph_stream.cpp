/*
 * Streams a graph's video on a thread of its own. startStreaming finds a source and renderer,
 * clears the stop flags and starts streamFrames, which hands over frames from m_nextFrame on. A
 * stop request is kept twice: m_stopStream, under m_streamMutex, ends the timed wait, and
 * m_stopAsked can be read without that mutex. m_streamEnded, under the same mutex, is what
 * waitForEndOfStream waits for.
 */
#include "platform/dshow/dshowGraph.h"

#include <chrono>

#include "platform/dshow/dshowGraph_local.h"
#include "platform/dshow/dshowMachine.h"

// The first source whose video goes to a video filter, and that filter.
dshowVideoRenderer* dshowGraph::streamTarget(const dshowSourceFilter*& source) const
{
    for (const Entry& entry : m_filters)
    {
        const auto* candidate = dynamic_cast<const dshowSourceFilter*>(entry.filter.get());
        if (!candidate || candidate->file().kind != dshowMediaFile::Kind::video)
            continue;
        const dshowPin* peer = candidate->pin(dshowPin::Direction::output, 0)->connectedTo();
        if (auto* target = peer ? dynamic_cast<dshowVideoRenderer*>(&peer->owner()) : nullptr)
        {
            source = candidate;
            return target;
        }
    }
    return nullptr;
}

void dshowGraph::startStreaming()
{
    const dshowSourceFilter* source = nullptr;
    dshowVideoRenderer* target = streamTarget(source);
    if (!target)
        return;
    // A thread that ran to its end is still joinable, and assigning over a joinable std::thread
    // would terminate the program.
    if (m_streamThread.joinable())
        m_streamThread.join();
    {
        std::lock_guard lock(m_streamMutex);
        m_stopStream = false;
        m_streamEnded = false;
    }
    m_stopAsked = false;
    m_streamThread = std::thread([this, source, target] { streamFrames(*source, *target); });
}

void dshowGraph::stopStreaming()
{
    {
        std::lock_guard lock(m_streamMutex);
        m_stopStream = true;
    }
    m_stopAsked = true;
    m_streamWake.notify_all();
    // The stream may be waiting in the machine's hold and not on m_streamWake, so both are woken
    // before the join.
    dshowMachine::current().wakeStreams();
    if (m_streamThread.joinable())
        m_streamThread.join();
    std::lock_guard lock(m_streamMutex);
    m_streamEnded = true;
}

void dshowGraph::streamFrames(const dshowSourceFilter& source, dshowVideoRenderer& target)
{
    using Clock = std::chrono::steady_clock;
    const dshowMediaFile& file = source.file();
    const bool paced = dshowMachine::current().paced() && file.framesPerSecond > 0;
    const std::uint32_t first = m_nextFrame.load();
    // A compressed video is decoded as it goes, from its start up to where
    // the stream resumes.
    std::unique_ptr<dshowFrameDecoder> decoder = file.openFrames ? file.openFrames() : nullptr;
    std::vector<std::uint8_t> decoded;
    // A decoder that cannot be opened skips the frame loop and ends in ErrorAbort.
    bool aborted = file.openFrames && !decoder;
    // With m_nextFrame at 3, pictures 0 to 2 are decoded and dropped, so the next one is frame 3.
    for (std::uint32_t skipped = 0; decoder && skipped < first && !m_stopAsked; ++skipped)
        if (!decoder->next(decoded))
            break;
    const Clock::time_point start = Clock::now();
    for (std::uint32_t frame = first; !aborted && frame < file.frameCount; ++frame)
    {
        dshowMachine::current().waitForStreamRelease([this] { return m_stopAsked.load(); });
        {
            std::unique_lock lock(m_streamMutex);
            // At 25 frames a second, the 50th frame after the first is due at 50 * 1000000 / 25 =
            // 2000000 microseconds, or 2 s. The product is 64-bit because 32 bits would overflow
            // after 4294 frames.
            const auto due = start + std::chrono::microseconds(std::uint64_t(frame - first) * 1000000u /
                                                               std::max(file.framesPerSecond, 1u));
            if (paced)
                m_streamWake.wait_until(lock, due, [this] { return m_stopStream; });
            // A stopped stream queues no event; stopStreaming sets m_streamEnded after its join.
            if (m_stopStream)
                return;
        }
        dshowSample sample;
        if (decoder)
        {
            if (!decoder->next(decoded) || decoded.size() != file.frameBytes())
                break; // the video's end, or a picture it cannot decode
            sample.bytes = decoded.data();
        }
        else
            sample.bytes = file.frames.data() + std::size_t(frame) * file.frameBytes();
        sample.size = file.frameBytes();
        sample.frame = frame;
        if (dshowFailed(target.doRenderSample(sample)))
        {
            aborted = true;
            break;
        }
        // Moves on after the renderer took the frame, so a later run resumes at the next one.
        m_nextFrame = frame + 1;
    }
    notify(aborted ? dshowEvent::ErrorAbort : dshowEvent::Complete);
    {
        std::lock_guard lock(m_streamMutex);
        m_streamEnded = true;
    }
    m_streamWake.notify_all();
}

void dshowGraph::waitForEndOfStream()
{
    std::unique_lock lock(m_streamMutex);
    m_streamWake.wait(lock, [this] { return m_streamEnded; });
}
