/*
 * Plays the track named by the shared fader request in one of two ways: as a segment on the music
 * performance, or through the media graph, which a worker thread fills. update first steps the
 * active way, which applies level changes and passes loop and end events to the request's
 * listener, then hands a start request to play. m_musicMode tells which way is active. m_starter
 * exists from a graph start until its result is taken, and until then graphStep leaves the graph
 * alone.
 */
#include "media/sound/wsDsMusic.h"

#include "core/files/enDataFolders.h"
#include "core/services/enFader.h"
#include "core/services/enFaderListener.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"
#include "framework/app/wsThread.h"
#include "media/sound/wsDsMediaReader.h"
#include "media/sound/wsDsSample.h"
#include "media/sound/wsDsSoundManager.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dmusic/dmMusic.h"
#include "platform/dmusic/dmSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace
{
struct TrackFile
{
    const char* extension;
    wsDsMusic::Kind kind;
};
// The order is the priority in findTrack: with both a .mid and an .mp3 of one name present, the
// track counts as MIDI. The first row also supplies the path that is logged.
constexpr std::array<TrackFile, 6> kTrackFiles = {{{".mid", wsDsMusic::kMidi},
                                                   {".MID", wsDsMusic::kMidi},
                                                   {".wav", wsDsMusic::kWave},
                                                   {".WAV", wsDsMusic::kWave},
                                                   {".mp3", wsDsMusic::kCompressed},
                                                   {".MP3", wsDsMusic::kCompressed}}};
constexpr std::int32_t kSilent = -10000;
constexpr float kMusicRange = 6000.0f; // hundredths of a decibel from level 1 to level 0
constexpr std::uint32_t kLastSegmentType = 4;
constexpr std::uint32_t kNoWait = 0;

// The track's file name in the audio folder, or false for a name that would leave it.
bool trackPath(enName name, const char* extension, std::string& path)
{
    return enFilePath::dataFileName(enDataFolders::instance().getAudioPath(), name.getText(), extension, path);
}
} // namespace

// One of a graph track's files as the main thread read it, for the worker.
struct wsDsMusic::TrackBytes
{
    std::string path;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// Fills the graph away from the step from the bytes the main thread read
// (the compressed file first, then the wave one): the worker only decodes,
// and never opens a file, since the archive's members open on the main
// thread alone. Its result is read by the main thread once it has ended.
class wsDsMusic::Starter final : public wsThread
{
public:
    Starter(dshowGraph* graph, dshowBasicAudio* audio, dshowMediaControl* control, std::vector<TrackBytes> files)
        : m_graph(graph), m_audio(audio), m_control(control), m_files(std::move(files))
    {
    }
    // Joins here because the members that run uses are destroyed before the base class destructor
    // begins.
    ~Starter() override { join(); }

    std::atomic<bool> failed{false};
    std::atomic<bool> done{false};
    // Once joined: the file that plays, for the main thread's log.
    std::shared_ptr<const dshowMediaFile> played;
    std::string playedPath;

protected:
    void run() override
    {
        // failed is written before done, so a main thread that sees done also sees the final
        // failed.
        failed = !fill();
        done = true;
    }

private:
    bool fill()
    {
        if (!m_graph || !m_audio || !m_control)
            return false;
        // The volume is held at silence before and after the start. The fader's level is applied
        // by graphStep, once the starter is gone.
        m_audio->setVolume(kSilent);
        m_control->stop();
        if (!renderFirst())
            return false;
        m_audio->setVolume(kSilent);
        m_control->run();
        m_audio->setVolume(kSilent);
        return true;
    }

    bool renderFirst()
    {
        for (const TrackBytes& file : m_files)
        {
            std::shared_ptr<const dshowMediaFile> media = wsDsMediaReader::parse(file.bytes);
            // Bytes that do not parse and media the graph refuses are treated alike: the next file
            // gets its turn, and fill fails when none is left.
            if (media && !dshowFailed(m_graph->renderMedia(media, file.path)))
            {
                played = std::move(media);
                playedPath = file.path;
                return true;
            }
        }
        return false;
    }

    // Borrowed from the manager, so the worker must be joined before the graph is rebuilt; play
    // and the destructor of wsDsMusic both join first.
    dshowGraph* m_graph;
    dshowBasicAudio* m_audio;
    dshowMediaControl* m_control;
    std::vector<TrackBytes> m_files;
};

wsDsMusic::wsDsMusic(wsDsSoundManager& manager) : m_manager(manager) {}

// The manager is still used here, so it must outlive this object.
wsDsMusic::~wsDsMusic()
{
    joinStarter();
    if (dmPerformance* performance = m_manager.musicPerformance())
        performance->stop();
}

void wsDsMusic::joinStarter()
{
    if (m_starter)
        m_starter->join();
}

// Returns the kind of the first file in the table that exists, taking a modification time of 0 as
// missing. A name that trackPath refuses gives kNone before anything is logged.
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
    // The state is copied before the steps run. graphStep may set the request to idle when an old
    // worker has failed, and the copy keeps a start request from being lost in that same update.
    const std::int32_t state = request.state;
    dmPerformance* performance = m_manager.musicPerformance();
    // Stops the performance once, on the update that first sees idle, rather than on each idle
    // one.
    if (m_lastState != enFader::kIdle && state == enFader::kIdle && m_musicMode && performance)
        performance->stop();
    m_lastState = state;

    if (m_musicMode)
        musicStep(request);
    else
        graphStep(request);

    if (state == enFader::kStartRequested)
    {
        // Zero from play means the request was accepted, not that sound is heard: a graph track
        // may still fail later in its worker, which takeStarterResult reports.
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
        // No level from 0 to 1 equals -1, so the first graphStep after the worker is done sets the
        // volume again.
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
    if (kind == kCompressed)
        return startGraphTrack(request.trackName);
    // Without a performance a wave track goes to the graph and MIDI stays silent.
    if (!m_manager.musicPerformance() || !m_manager.musicLoader())
        return kind == kWave ? startGraphTrack(request.trackName) : 0;
    return startMusicTrack(request, kind);
}

// Returns -1 when the path is refused or the file is not found. Other load failures fall through
// to the graph, which looks for an .mp3 or .wav of the same name, even when the track was MIDI.
int wsDsMusic::startMusicTrack(const enFader& request, int kind)
{
    dmLoader& loader = *m_manager.musicLoader();
    dmPerformance& performance = *m_manager.musicPerformance();
    std::unique_ptr<dmCollection> bank;
    std::string bankPath;
    // A sound bank is optional: if it cannot be loaded the track still plays, with the standard
    // set.
    if (kind == kMidi && request.soundBankName != enName() && trackPath(request.soundBankName, ".dls", bankPath) &&
        dsFailed(loader.loadBank(request.soundBankName.textOrEmpty(), bankPath.c_str(), bank)))
    {
        logPrintf("Warning:  Error loading soundbank %s, using GM set\n", bankPath.c_str());
        bank.reset();
    }
    std::string path;
    if (!trackPath(request.trackName, kind == kMidi ? ".mid" : ".wav", path))
        return -1;
    std::unique_ptr<dmSegment> segment;
    const dsResult loaded = loader.loadSegment(path.c_str(), segment);
    if (!dsFailed(loaded) && segment)
    {
        if (kind == kMidi)
        {
            if (bank && dsFailed(segment->connectBank(*bank)))
                logPrintf("Failed to set DLS sounds\n");
            if (dsFailed(segment->markStandardMidi()))
                logPrintf("Failed to play midi\n");
        }
        performance.download(*segment);
        // musicStep depends on these notifications to tell the listener about loops and the end.
        performance.askSegmentNotifications();
        // -1 repeats without end, 0 plays the segment once.
        segment->setRepeats(request.loop ? -1 : 0);
        performance.playPrimary(*segment);
        // Kept in a member because a local segment would be destroyed on return, while it is still
        // playing.
        m_segment = std::move(segment);
        m_musicMode = true;
        m_lastMusicLevel = -1.0f;
        m_lastTempo = -1.0f;
        return 0;
    }
    if (loaded == dmError::FileNotFound)
    {
        logPrintf("File not found\n");
        logPrintf("Error loading music file %s\n", path.c_str());
        return -1;
    }
    if (loaded == dmError::FormatNotSupported)
        logPrintf("Format not supported\n");
    return startGraphTrack(request.trackName);
}

// Reads the files here and leaves decoding to the worker. A return of 0 only says that a starter
// exists; its outcome is taken by a later graphStep.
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
    std::vector<TrackBytes> files;
    // Both files are read whichever kind findTrack saw, so the .wav stands in when the .mp3 does
    // not decode. With neither readable the list is empty, and the worker reports failure.
    for (const char* extension : {".mp3", ".wav"})
    {
        TrackBytes file{basePath + extension, nullptr};
        file.bytes = wsDsMediaReader::readBytes(file.path);
        if (file.bytes)
            files.push_back(std::move(file));
    }
    m_starter = std::make_unique<Starter>(graph, audio, control, std::move(files));
    m_musicMode = false;
    // A thread that does not start is marked as a finished failure, so the next graphStep sets the
    // request to idle the same way as for a failed worker.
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
    // played and playedPath are plain members, so they are read only after the join.
    m_starter->join();
    if (m_starter->played)
        wsDsMediaReader::logDamage(m_starter->playedPath, *m_starter->played);
    if (m_starter->failed)
    {
        logPrintf("wsDsMusic: Can't play %s\n", request.trackName.textOrEmpty());
        request.state = enFader::kIdle;
    }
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
    // Empties the queue without waiting, so a step does not block when no event is there.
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
        // Runs for events of every code, since DirectShow expects the parameters of a fetched
        // event to be freed.
        events->freeEventParams(code, first, second);
    }
}

void wsDsMusic::musicStep(enFader& request)
{
    dmPerformance* performance = m_manager.musicPerformance();
    if (!performance)
        return;
    // A NaN differs from every number, itself included, and would pass clamp into an undefined
    // integer conversion, so a level that is not finite leaves the last volume standing.
    if (request.level != m_lastMusicLevel && std::isfinite(request.level))
    {
        const float level = std::clamp(request.level, 0.0f, 1.0f);
        // Linear in decibels: level 1 gives 0, 0.75 gives -0.25 * 6000 = -1500, and 0 gives -6000.
        // Levels outside 0 to 1 are clamped first.
        performance->setGlobalVolume(static_cast<std::int32_t>(-(1.0f - level) * kMusicRange));
        // Stores the level as requested, not as clamped; otherwise a steady 1.2 would differ from
        // the stored 1 and be sent again at each step.
        m_lastMusicLevel = request.level;
    }
    if (request.tempo != m_lastTempo)
    {
        performance->setGlobalTempo(request.tempo);
        m_lastTempo = request.tempo;
    }
    dmNotification notification;
    while (performance->nextNotification(notification))
    {
        if (!notification.segmentEvent)
            logPrintf("Warning:  Unknown notification message\n");
        else if (notification.type == dmSegmentEvent::End)
        {
            if (request.listener)
                request.listener->stopped();
        }
        else if (notification.type == dmSegmentEvent::Loop)
        {
            if (request.listener)
                request.listener->looping();
        }
        else if (notification.type > kLastSegmentType)
            logPrintf("Unknown Segment notification\n");
    }
}
