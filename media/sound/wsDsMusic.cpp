#include "media/sound/wsDsMusic.h"

#include "core/files/enDataFolders.h"
#include "core/services/enFader.h"
#include "core/services/enFaderListener.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"
#include "framework/app/wsThread.h"
#include "media/sound/wsDsSample.h"
#include "media/sound/wsDsSoundManager.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dmusic/dmMusic.h"

#include <array>

namespace
{
struct TrackFile
{
    const char* extension;
    wsDsMusic::Kind kind;
};
constexpr std::array<TrackFile, 6> kTrackFiles = {{{".mid", wsDsMusic::kMidi},
                                                   {".MID", wsDsMusic::kMidi},
                                                   {".wav", wsDsMusic::kWave},
                                                   {".WAV", wsDsMusic::kWave},
                                                   {".mp3", wsDsMusic::kCompressed},
                                                   {".MP3", wsDsMusic::kCompressed}}};
constexpr std::int32_t kSilent = -10000;
constexpr std::uint32_t kNoWait = 0;

// The track's file name in the audio folder, or false for a name that would leave it.
bool trackPath(enName name, const char* extension, std::string& path)
{
    return enFilePath::dataFileName(enDataFolders::instance().getAudioPath(), name.getText(), extension, path);
}
} // namespace

// Fills the graph from the track's file away from the step: the compressed
// file first, then the wave one. Its result is read by the main thread once
// it has ended.
class wsDsMusic::Starter final : public wsThread
{
public:
    Starter(dshowGraph* graph, dshowBasicAudio* audio, dshowMediaControl* control, std::string basePath)
        : m_graph(graph), m_audio(audio), m_control(control), m_basePath(std::move(basePath))
    {
    }
    ~Starter() override { join(); }

    std::atomic<bool> failed{false};
    std::atomic<bool> done{false};

protected:
    void run() override
    {
        failed = !fill();
        done = true;
    }

private:
    bool fill()
    {
        if (!m_graph || !m_audio || !m_control)
            return false;
        m_audio->setVolume(kSilent);
        m_control->stop();
        if (dshowFailed(m_graph->renderFile(m_basePath + ".mp3")) &&
            dshowFailed(m_graph->renderFile(m_basePath + ".wav")))
            return false;
        m_audio->setVolume(kSilent);
        m_control->run();
        m_audio->setVolume(kSilent);
        return true;
    }

    dshowGraph* m_graph;
    dshowBasicAudio* m_audio;
    dshowMediaControl* m_control;
    std::string m_basePath;
};

wsDsMusic::wsDsMusic(wsDsSoundManager& manager) : m_manager(manager) {}

wsDsMusic::~wsDsMusic()
{
    joinStarter();
}

void wsDsMusic::joinStarter()
{
    if (m_starter)
        m_starter->join();
}

int wsDsMusic::findTrack(enName name)
{
    std::string path;
    if (!trackPath(name, kTrackFiles[0].extension, path))
        return kNone;
    logPrintf("Trying [%s]\n", path.c_str());
    for (const TrackFile& file : kTrackFiles)
        if (trackPath(name, file.extension, path) && fileModificationTime(path.c_str()) != 0)
            return file.kind;
    return kNone;
}

void wsDsMusic::update()
{
    enFader& request = enFader::instance();
    const std::int32_t state = request.state;
    dmPerformance* performance = m_manager.musicPerformance();
    if (m_lastState != enFader::kIdle && state == enFader::kIdle && m_musicMode && performance)
        performance->stop();
    m_lastState = state;

    // No performance is ever made here, so only the graph has a step to run.
    if (!m_musicMode)
        graphStep(request);

    if (state == enFader::kStartRequested)
    {
        if (play(request) != 0)
            request.state = enFader::kIdle;
        else
            request.state = request.riseSpeed != 0.0f ? enFader::kRising : enFader::kHeld;
    }
}

int wsDsMusic::play(enFader& request)
{
    if (!m_musicMode)
    {
        // The worker may still hold the graph that is about to go.
        joinStarter();
        m_starter.reset();
        m_manager.initDirectShow();
        m_lastGraphLevel = -1.0f;
    }
    else if (dmPerformance* performance = m_manager.musicPerformance())
        performance->stop();

    const int kind = findTrack(request.trackName);
    if (kind == kNone)
    {
        logPrintf("wsDsMusic: Error - can't resolve name %s to type\n", request.trackName.textOrEmpty());
        return -1;
    }
    // Without a performance a wave track goes to the graph and MIDI stays silent.
    if (kind == kCompressed || (kind == kWave && !m_manager.musicPerformance()))
        return startGraphTrack(request.trackName);
    return 0;
}

int wsDsMusic::startGraphTrack(enName name)
{
    dshowGraph* graph = m_manager.musicGraph();
    std::string basePath;
    if (!graph || !trackPath(name, "", basePath))
        return -1;
    dshowBasicAudio* audio = m_manager.musicAudio();
    dshowMediaControl* control = m_manager.musicControl();
    if (audio)
        audio->setVolume(kSilent);
    if (control)
        control->stop();
    if (audio)
        audio->setVolume(kSilent);
    joinStarter();
    m_starter = std::make_unique<Starter>(graph, audio, control, basePath);
    m_musicMode = false;
    if (!m_starter->start())
    {
        m_starter->failed = true;
        m_starter->done = true;
    }
    return 0;
}

// A worker that could not fill the graph stops the request; the main thread
// writes it, so the fader's fields are never shared with the worker.
void wsDsMusic::takeStarterResult(enFader& request)
{
    if (!m_starter || !m_starter->done)
        return;
    m_starter->join();
    if (m_starter->failed)
        request.state = enFader::kIdle;
    m_starter.reset();
}

void wsDsMusic::graphStep(enFader& request)
{
    takeStarterResult(request);
    if (m_starter)
        return; // the graph is the worker's until it is done
    if (request.level != m_lastGraphLevel)
    {
        if (dshowBasicAudio* audio = m_manager.musicAudio())
            audio->setVolume(wsDsSample::volumeToAttenuation(request.level));
        m_lastGraphLevel = request.level;
    }
    dshowMediaEvent* events = m_manager.musicEvents();
    if (!events)
        return;
    std::int32_t code = 0;
    std::intptr_t first = 0;
    std::intptr_t second = 0;
    while (events->getEvent(code, first, second, kNoWait) == dshowError::Ok)
    {
        if (code == dshowEvent::Complete)
        {
            if (request.loop)
            {
                dshowMediaSeeking* seeking = m_manager.musicSeeking();
                if (!seeking || dshowFailed(seeking->seekToStart()))
                    logPrintf("wsDsMusic: Failed to loop\n");
                else if (dshowMediaControl* control = m_manager.musicControl())
                {
                    control->stop();
                    control->run();
                }
                if (request.listener)
                    request.listener->looping();
            }
            else if (request.listener)
                request.listener->stopped();
        }
        events->freeEventParams(code, first, second);
    }
}
