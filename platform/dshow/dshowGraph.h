#pragma once
// A media graph: filters joined pin to pin, built by hand or by rendering a
// file, run, paused and stopped as one, with the four faces the game uses
// (media control, media events, basic audio volume, seeking to the start).
// Files come through the installed file reader: sound plays into the
// sound mixer and reports completion at its end; video frames stream to the
// connected video filter on the graph's own thread, each when the owner's
// clock reaches it at the file's frame rate (or as fast as taken, when
// dshowMachine says so), followed by completion, while the video's own sound,
// if it has one, plays into the mixer beside them. Graph calls belong to one
// thread; events may be queued from any.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/dshow/dshowFileReader.h"
#include "platform/dshow/dshowFilter.h"

class dshowAudioRenderer;
class dshowOverlayMixer;
class dshowSourceFilter;

class dshowMediaControl
{
public:
    virtual ~dshowMediaControl() = default;
    virtual dshowResult run() = 0;
    virtual dshowResult pause() = 0;
    virtual dshowResult stop() = 0;
    virtual dshowResult getState(std::uint32_t timeoutMs, dshowState& state) = 0;
};

class dshowMediaEvent
{
public:
    virtual ~dshowMediaEvent() = default;
    // Abort when nothing is queued within the time.
    virtual dshowResult getEvent(std::int32_t& code, std::intptr_t& first, std::intptr_t& second,
                                 std::uint32_t timeoutMs) = 0;
    virtual dshowResult freeEventParams(std::int32_t code, std::intptr_t first, std::intptr_t second) = 0;
};

class dshowBasicAudio
{
public:
    virtual ~dshowBasicAudio() = default;
    // Hundredths of a decibel, -10000 to 0.
    virtual dshowResult setVolume(std::int32_t volume) = 0;
    virtual dshowResult getVolume(std::int32_t& volume) = 0;
};

class dshowMediaSeeking
{
public:
    virtual ~dshowMediaSeeking() = default;
    virtual dshowResult seekToStart() = 0;
};

class dshowGraph final : public dshowMediaControl,
                         public dshowMediaEvent,
                         public dshowBasicAudio,
                         public dshowMediaSeeking
{
public:
    static dshowResult create(std::shared_ptr<dshowGraph>& graph);
    static dshowResult createOverlayMixer(std::shared_ptr<dshowOverlayMixer>& mixer);

    dshowGraph();
    ~dshowGraph() override;
    dshowGraph(const dshowGraph&) = delete;
    dshowGraph& operator=(const dshowGraph&) = delete;

    // The faces of the graph, or null when it will not give one.
    dshowMediaControl* mediaControl();
    dshowMediaEvent* mediaEvent();
    dshowBasicAudio* basicAudio();
    dshowMediaSeeking* mediaSeeking();

    dshowResult addFilter(std::shared_ptr<dshowFilter> filter, const std::string& name);
    dshowResult removeFilter(dshowFilter& filter);
    dshowFilter* findFilterByName(const std::string& name) const;
    // A source filter for the file, with its one output pin "Output".
    dshowResult addSourceFilter(const std::string& path, const std::string& name, dshowFilter*& source);
    // A source for the file connected to the renderer its kind needs.
    dshowResult renderFile(const std::string& path);
    // The same for a file its caller has read already (a worker that must
    // not touch the files decodes and renders so), under the given name.
    dshowResult renderMedia(std::shared_ptr<const dshowMediaFile> file, const std::string& name);
    dshowResult connect(dshowPin& output, dshowPin& input);
    // Frees the pin and the one it was joined to.
    dshowResult disconnect(dshowPin& pin);

    dshowResult run() override;
    dshowResult pause() override;
    dshowResult stop() override;
    dshowResult getState(std::uint32_t timeoutMs, dshowState& state) override;

    dshowResult getEvent(std::int32_t& code, std::intptr_t& first, std::intptr_t& second,
                         std::uint32_t timeoutMs) override;
    dshowResult freeEventParams(std::int32_t, std::intptr_t, std::intptr_t) override { return dshowError::Ok; }
    // Queues an event, as filters and windows do.
    void notify(std::int32_t code, std::intptr_t first = 0, std::intptr_t second = 0);

    dshowResult setVolume(std::int32_t volume) override;
    dshowResult getVolume(std::int32_t& volume) override;
    dshowResult seekToStart() override;

    // The video's clock: the owner moves it on by whole steps of its own
    // (the game's fixed step), so frames fall due with the owner's time and a
    // slow or halted owner neither skips nor races them. It moves only while
    // the graph runs, and starts again at 0 with the video.
    void advanceClock(std::uint32_t steps, std::uint32_t stepsPerSecond);

    // Waits without limit until the running video stream has ended (a test's
    // way to meet the streaming thread without sleeping).
    void waitForEndOfStream();
    // Waits without limit until the stream has passed on every frame the
    // clock has reached, or has ended.
    void waitForDueFrames();
    std::uint32_t framesDelivered() const { return m_nextFrame.load(); }

private:
    struct Entry
    {
        std::shared_ptr<dshowFilter> filter;
        std::string name;
    };
    dshowResult addSource(std::shared_ptr<const dshowMediaFile> file, const std::string& name, dshowFilter*& source);
    dshowResult renderSource(dshowSourceFilter& source);
    dshowVideoRenderer* streamTarget(const dshowSourceFilter*& source) const;
    void startStreaming();
    void stopStreaming();
    void streamFrames(const dshowSourceFilter& source, dshowVideoRenderer& target);
    // Under m_streamMutex.
    bool frameDue(std::uint32_t frame, std::uint32_t framesPerSecond) const;
    void pollAudio();
    void renderSoundTrack(dshowSourceFilter& source);
    void forEachAudio(const std::function<void(dshowAudioRenderer&)>& action);

    std::vector<Entry> m_filters; // in the order added
    dshowState m_state = dshowState::stopped;
    std::int32_t m_volume = 0;

    std::mutex m_eventMutex;
    std::deque<std::array<std::intptr_t, 3>> m_events;

    std::thread m_streamThread;
    std::mutex m_streamMutex;
    std::condition_variable m_streamWake;
    bool m_stopStream = false;     // under m_streamMutex
    std::atomic<bool> m_stopAsked{false}; // the same, for waits outside m_streamMutex
    bool m_streamEnded = true;     // under m_streamMutex
    // The clock, under m_streamMutex: seconds since the start, as a reduced fraction.
    std::uint64_t m_clockNumerator = 0;
    std::uint64_t m_clockDenominator = 1;
    // The frame the stream waits for the clock to reach, or -1 when it is not waiting.
    std::int64_t m_waitingFrame = -1;
    std::uint32_t m_streamRate = 0; // the streamed file's frames per second
    std::atomic<std::uint32_t> m_nextFrame{0};
};
