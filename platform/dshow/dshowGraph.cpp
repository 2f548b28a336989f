/*
 * Builds the graph, joins its pins and drives playback. Rendering adds a source and a renderer to
 * m_filters and connects them; connect asks the input's filter to accept the type, loads any
 * sound, and only then attaches both pins. Running, pausing, stopping and seeking steer the
 * streaming thread and the connected audio renderers together. Many calls first ask dshowMachine
 * for their operation and end there if it fails. The end of a sound is found by polling in
 * getEvent, which then reads the queue that notify fills.
 */
#include "platform/dshow/dshowGraph.h"

#include <algorithm>
#include <chrono>

#include "platform/dshow/dshowGraph_local.h"
#include "platform/dshow/dshowMachine.h"
#include "platform/dshow/dshowOverlayMixer.h"

namespace
{
dshowMachine& graphMachine()
{
    return dshowMachine::current();
}
} // namespace

dshowResult dshowGraph::create(std::shared_ptr<dshowGraph>& graph)
{
    // Cleared before the machine is asked, so a refused call leaves the caller null and not an
    // earlier graph.
    graph.reset();
    if (const dshowResult code = graphMachine().take(dshowOp::createGraph); dshowFailed(code))
        return code;
    graph = std::make_shared<dshowGraph>();
    graphMachine().setLastGraph(graph);
    return dshowError::Ok;
}

dshowResult dshowGraph::createOverlayMixer(std::shared_ptr<dshowOverlayMixer>& mixer)
{
    mixer.reset();
    if (const dshowResult code = graphMachine().take(dshowOp::createOverlayMixer); dshowFailed(code))
        return code;
    mixer = std::make_shared<dshowOverlayMixer>();
    return dshowError::Ok;
}

dshowGraph::dshowGraph() = default;

dshowGraph::~dshowGraph()
{
    // The stream is stopped here, while the filters, mutexes and condition variable it works with
    // still exist.
    stopStreaming();
    forEachAudio([](dshowAudioRenderer& audio) { audio.stop(); });
}

dshowMediaControl* dshowGraph::mediaControl()
{
    // Each face is this same object under another base, so the pointer lasts only as long as the
    // graph and must not be deleted.
    return dshowFailed(graphMachine().take(dshowOp::mediaControl)) ? nullptr : this;
}

dshowMediaEvent* dshowGraph::mediaEvent()
{
    return dshowFailed(graphMachine().take(dshowOp::mediaEvent)) ? nullptr : this;
}

dshowBasicAudio* dshowGraph::basicAudio()
{
    return dshowFailed(graphMachine().take(dshowOp::basicAudio)) ? nullptr : this;
}

dshowMediaSeeking* dshowGraph::mediaSeeking()
{
    return dshowFailed(graphMachine().take(dshowOp::mediaSeeking)) ? nullptr : this;
}

dshowResult dshowGraph::addFilter(std::shared_ptr<dshowFilter> filter, const std::string& name)
{
    if (!filter)
        return dshowError::InvalidArg;
    if (const dshowResult code = graphMachine().take(dshowOp::addFilter); dshowFailed(code))
        return code;
    m_filters.push_back({std::move(filter), name});
    return dshowError::Ok;
}

dshowResult dshowGraph::removeFilter(dshowFilter& filter)
{
    const auto found = std::find_if(m_filters.begin(), m_filters.end(),
                                    [&filter](const Entry& entry) { return entry.filter.get() == &filter; });
    if (found == m_filters.end())
        return dshowError::NotFound;
    // Stopping and disconnecting leave m_filters alone, so found stays valid up to the erase. The
    // pins must part first: the erase may destroy the filter, and its peers would keep pointers to
    // dead pins.
    if (m_state != dshowState::stopped)
        stop();
    for (const auto& pin : filter.pins())
        disconnect(*pin);
    m_filters.erase(found);
    return dshowError::Ok;
}

dshowFilter* dshowGraph::findFilterByName(const std::string& name) const
{
    for (const Entry& entry : m_filters)
        if (entry.name == name)
            return entry.filter.get();
    return nullptr;
}

dshowResult dshowGraph::addSourceFilter(const std::string& path, const std::string& name, dshowFilter*& source)
{
    source = nullptr;
    if (const dshowResult code = graphMachine().take(dshowOp::addSource); dshowFailed(code))
        return code;
    dshowFileReader* reader = dshowCurrentFileReader();
    // No reader and an unreadable file both arrive in addSource as null and give UnknownFileType.
    return addSource(reader ? reader->read(path) : nullptr, name, source);
}

dshowResult dshowGraph::addSource(std::shared_ptr<const dshowMediaFile> file, const std::string& name,
                                  dshowFilter*& source)
{
    if (!file)
        return dshowError::UnknownFileType;
    auto filter = std::make_shared<dshowSourceFilter>(std::move(file));
    // The caller gets a plain pointer; m_filters owns the filter, so it is good until the filter
    // is removed.
    source = filter.get();
    m_filters.push_back({std::move(filter), name});
    return dshowError::Ok;
}

dshowResult dshowGraph::renderFile(const std::string& path)
{
    if (const dshowResult code = graphMachine().take(dshowOp::renderFile); dshowFailed(code))
        return code;
    dshowFilter* added = nullptr;
    if (const dshowResult code = addSourceFilter(path, path, added); dshowFailed(code))
        return code;
    // The cast holds because addSource creates nothing but a dshowSourceFilter.
    return renderSource(*static_cast<dshowSourceFilter*>(added));
}

dshowResult dshowGraph::renderMedia(std::shared_ptr<const dshowMediaFile> file, const std::string& name)
{
    if (const dshowResult code = graphMachine().take(dshowOp::renderFile); dshowFailed(code))
        return code;
    // renderFile takes addSource's operation through addSourceFilter; here addSource is called
    // directly and takes none, so it is taken by hand to keep both paths the same to the machine.
    if (const dshowResult code = graphMachine().take(dshowOp::addSource); dshowFailed(code))
        return code;
    dshowFilter* added = nullptr;
    if (const dshowResult code = addSource(std::move(file), name, added); dshowFailed(code))
        return code;
    return renderSource(*static_cast<dshowSourceFilter*>(added));
}

dshowResult dshowGraph::renderSource(dshowSourceFilter& source)
{
    std::shared_ptr<dshowFilter> renderer;
    std::string name;
    if (source.file().kind == dshowMediaFile::Kind::audio)
    {
        renderer = std::make_shared<dshowAudioRenderer>();
        name = "Default DirectSound Device";
    }
    else
    {
        renderer = std::make_shared<dshowDefaultVideoRenderer>();
        name = "Video Renderer";
    }
    m_filters.push_back({renderer, name});
    const dshowResult connected =
        connect(*source.pin(dshowPin::Direction::output, 0), *renderer->pin(dshowPin::Direction::input, 0));
    if (dshowFailed(connected))
    {
        // Both filters were added for this render, so both go again and a failed render leaves no
        // trace in m_filters. The local renderer pointer keeps that filter alive past its removal;
        // source may be destroyed by the second call and must not be used after it. The caller
        // sees CannotRender whatever connect returned.
        removeFilter(*renderer);
        removeFilter(source);
        return dshowError::CannotRender;
    }
    return dshowError::Ok;
}

dshowResult dshowGraph::connect(dshowPin& output, dshowPin& input)
{
    if (const dshowResult code = graphMachine().take(dshowOp::connect); dshowFailed(code))
        return code;
    if (output.direction() != dshowPin::Direction::output || input.direction() != dshowPin::Direction::input)
        return dshowError::InvalidArg;
    if (output.connectedTo() || input.connectedTo())
        return dshowError::AlreadyConnected;
    auto* source = dynamic_cast<dshowSourceFilter*>(&output.owner());
    if (!source)
        return dshowError::CannotConnect;
    const dshowMediaType type = source->outputType();
    if (const dshowResult accepted = input.owner().acceptInput(type); dshowFailed(accepted))
        return accepted;
    // The sound is loaded before either pin is attached, so a refusal by the mixer leaves both
    // pins free. Passing m_volume lets a volume set before the file was rendered apply to it.
    if (auto* audio = dynamic_cast<dshowAudioRenderer*>(&input.owner()))
        if (!audio->load(source->file(), m_volume))
            return dshowError::CannotConnect;
    output.attach(&input, type);
    input.attach(&output, type);
    if (type.major == dshowMajorType::video)
        renderSoundTrack(*source);
    return dshowError::Ok;
}

// A video's sound goes to a mixer buffer of its own as its picture connects.
void dshowGraph::renderSoundTrack(dshowSourceFilter& source)
{
    dshowPin* pin = source.findPin("Audio");
    // A file without sound has no such pin. The pin stays joined when only the picture is
    // disconnected, so connecting the picture again does not add a second sound.
    if (!pin || pin->connectedTo())
        return;
    auto audio = std::make_shared<dshowAudioRenderer>();
    audio->markSoundTrack();
    if (!audio->load(source.file(), m_volume))
        return; // the picture plays without it
    dshowMediaType type;
    type.major = dshowMajorType::audio;
    type.subtype = dshowSubtype::pcm;
    type.formatType = dshowFormatType::waveFormat;
    dshowPin& input = *audio->pin(dshowPin::Direction::input, 0);
    // Attached directly and not through connect, which would take another operation from the
    // machine and load the buffer a second time.
    pin->attach(&input, type);
    input.attach(pin, type);
    m_filters.push_back({std::move(audio), "Default DirectSound Device"});
}

dshowResult dshowGraph::disconnect(dshowPin& pin)
{
    dshowPin* peer = pin.connectedTo();
    if (!peer)
        return dshowError::False;
    // Stopped while the pins are still joined, because forEachAudio passes over unconnected
    // renderers and would leave this one playing.
    if (m_state != dshowState::stopped)
        stop();
    peer->detach();
    pin.detach();
    return dshowError::Ok;
}

dshowResult dshowGraph::run()
{
    if (const dshowResult code = graphMachine().take(dshowOp::run); dshowFailed(code))
        return code;
    // A second run changes nothing, so sounds are not started again and no second stream begins.
    if (m_state == dshowState::running)
        return dshowError::Ok;
    m_state = dshowState::running;
    forEachAudio([](dshowAudioRenderer& audio) { audio.play(); });
    startStreaming();
    return dshowError::Ok;
}

dshowResult dshowGraph::pause()
{
    if (const dshowResult code = graphMachine().take(dshowOp::pause); dshowFailed(code))
        return code;
    // m_nextFrame, the clock and the sound positions are left as they are; only seekToStart puts
    // them back.
    stopStreaming();
    forEachAudio([](dshowAudioRenderer& audio) { audio.stop(); });
    m_state = dshowState::paused;
    return dshowError::Ok;
}

dshowResult dshowGraph::stop()
{
    stopStreaming();
    forEachAudio([](dshowAudioRenderer& audio) { audio.stop(); });
    m_state = dshowState::stopped;
    return dshowError::Ok;
}

dshowResult dshowGraph::getState(std::uint32_t, dshowState& state)
{
    // Written before the machine answers, so state is filled in even when the returned code is a
    // failure.
    state = m_state;
    return graphMachine().take(dshowOp::getState);
}

dshowResult dshowGraph::getEvent(std::int32_t& code, std::intptr_t& first, std::intptr_t& second,
                                 std::uint32_t timeoutMs)
{
    // Must come before the lock: pollAudio may call notify, which locks m_eventMutex itself, and
    // that mutex cannot be locked twice by one thread.
    pollAudio();
    std::unique_lock lock(m_eventMutex);
    if (m_events.empty() && timeoutMs > 0)
    {
        // The queue is unlocked during the wait so that other threads can add events, and
        // m_streamMutex is released before the queue is locked again, so the two are never held
        // together here.
        lock.unlock();
        std::unique_lock wait(m_streamMutex);
        m_streamWake.wait_for(wait, std::chrono::milliseconds(timeoutMs));
        wait.unlock();
        lock.lock();
    }
    if (m_events.empty())
        return dshowError::Abort;
    const auto event = m_events.front();
    m_events.pop_front();
    code = static_cast<std::int32_t>(event[0]);
    first = event[1];
    second = event[2];
    return dshowError::Ok;
}

void dshowGraph::notify(std::int32_t code, std::intptr_t first, std::intptr_t second)
{
    std::lock_guard lock(m_eventMutex);
    m_events.push_back({code, first, second});
}

dshowResult dshowGraph::setVolume(std::int32_t volume)
{
    // Both ends are allowed: -10000 and 0 pass, while -10001 and 1 are refused and leave the old
    // volume. The value is kept for renderers loaded later, as the loop reaches only those
    // connected now.
    if (volume < -10000 || volume > 0)
        return dshowError::InvalidArg;
    m_volume = volume;
    forEachAudio([volume](dshowAudioRenderer& audio) { audio.setVolume(volume); });
    return dshowError::Ok;
}

dshowResult dshowGraph::getVolume(std::int32_t& volume)
{
    volume = m_volume;
    return dshowError::Ok;
}

dshowResult dshowGraph::seekToStart()
{
    if (const dshowResult code = graphMachine().take(dshowOp::seek); dshowFailed(code))
        return code;
    const bool running = m_state == dshowState::running;
    // The stream is halted before its frame counter and clock go back, so it does not work on from
    // half-reset values. m_state is not changed: a running graph starts again from frame 0, a
    // paused or stopped one is rewound and stays silent.
    stopStreaming();
    m_nextFrame = 0;
    {
        std::lock_guard lock(m_streamMutex);
        m_clockNumerator = 0;
        m_clockDenominator = 1;
    }
    forEachAudio([running](dshowAudioRenderer& audio) {
        audio.stop();
        audio.rewind();
        if (running)
            audio.play();
    });
    if (running)
        startStreaming();
    return dshowError::Ok;
}

void dshowGraph::pollAudio()
{
    bool completed = false;
    forEachAudio([&completed](dshowAudioRenderer& audio) {
        // takeCompletion stands first so that it is called for every renderer; behind the || it
        // would be skipped once completed is true, and that sound would report later. Two sounds
        // found finished in one poll give one Complete event, and a finished sound track gives
        // none.
        completed = (audio.takeCompletion() && !audio.soundTrack()) || completed;
    });
    if (completed)
        notify(dshowEvent::Complete);
}

void dshowGraph::forEachAudio(const std::function<void(dshowAudioRenderer&)>& action)
{
    // The action must not add or remove filters, which would invalidate this loop. Pin 0 exists on
    // every audio renderer, as its constructor adds it.
    for (Entry& entry : m_filters)
        if (auto* audio = dynamic_cast<dshowAudioRenderer*>(entry.filter.get());
            audio && audio->pin(dshowPin::Direction::input, 0)->connectedTo())
            action(*audio);
}
