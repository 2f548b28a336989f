/*
 * Drives one video at a time from request to teardown, moved on by one update per game step. A
 * step with no video playing starts the requested one; watch then polls the graph and its events
 * until finish ends it. Both graph builders fill the same members and stop empties them, which is
 * why stop runs between the two attempts and at each ending. m_playing steers update and covers
 * the time from run to stop, while m_running, reported by isPlaying, waits for a successful state
 * poll. m_control, m_events and m_exclusive are plain pointers into the graph and the mixer, valid
 * only as long as those live.
 */
#include "media/video/wsDsVideo.h"

#include <array>

#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/sim/enTickCounter.h"
#include "core/text/enLog.h"
#include "framework/playback/enSoundManager.h"
#include "framework/playback/enVideoListener.h"
#include "framework/playback/enVideoRequest.h"
#include "framework/app/wsSubsystems.h"
#include "framework/shell/wsWindow.h"
#include "media/sound/wsDsMediaReader.h"
#include "media/sound/wsDsSoundManager.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dshow/dshowMachine.h"
#include "platform/dshow/dshowOverlayMixer.h"
#include "render/frame/wsDxGraphics.h"
#include "render/device/wsDxRendererHooks.h"

namespace
{
// Tried in this order: with both an .mpg and a .mov of the name present, the .mpg is played.
constexpr std::array<const char*, 4> kExtensions = {".avi", ".mpg", ".mov", ".qt"};
// The longest that one update waits in getState. A graph still changing state by then answers
// StateIntermediate, which watch accepts as running.
constexpr std::uint32_t kStateWaitMs = 1;
constexpr std::uint32_t kColourKey = 0xFF000000u; // top byte 255, the rest 0
constexpr float kLoadVolume = 0.0f;               // queued at build time so the sound is loaded, unheard
constexpr float kPlayVolume = 1.0f;
// That is -100 dB, the bottom of the DirectShow volume range.
constexpr std::int32_t kDsVideoSilent = -10000; // hundredths of a decibel
constexpr char kSoundEnabled[] = "Sound/Enabled";

} // namespace

wsDsVideo& wsDsVideo::instance()
{
    static wsDsVideo* video = new wsDsVideo;
    return *video;
}

void wsDsVideo::install()
{
    wsDsVideo& video = instance();
    wsSubsystems::instance().install(static_cast<wsVideoDevice*>(&video));
    wsDxVideoPicture::install(&video);
    // Captures nothing and goes through instance() when it is called.
    wsDxRendererHooks::instance().abortVideo = [] { instance().abort(); };
}

// The source is called anew for each texture graph, so a device created after the player still
// reaches the renderer.
wsDsVideo::wsDsVideo()
    : m_deviceSource([] { return wsDxGraphics::instance().getDevice(); })
{
}

// Members are destroyed in reverse order, which would take m_textures away before the renderer
// that refers to it and the graph that runs it. Stopping first ends the streaming thread and drops
// both.
wsDsVideo::~wsDsVideo()
{
    stop();
}

bool wsDsVideo::setWindow(wsWindow& window)
{
    m_window = &window;
    return true;
}

// Null for an index outside 0 to 5 and for a texture that was not made, such as 1 to 5 outside
// tile mode.
d3dTexture* wsDsVideo::texture(int index) const
{
    return index >= 0 && index < wsDsVideoTextures::kCount ? m_textures.textures[index].get() : nullptr;
}

// The overlay graph has no renderer of ours, so there is nothing to copy for it.
void wsDsVideo::prepareTextures()
{
    if (m_renderer)
        m_renderer->fillTextures();
}

// A modification time of 0 counts as no such file. m_path changes only on success, so after a
// failed search it still holds the last file found.
bool wsDsVideo::findFile(enName name)
{
    std::string path;
    for (const char* extension : kExtensions)
        if (enFilePath::dataFileName(enDataFolders::instance().getVideoPath(), name.getText(), extension, path) &&
            fileModificationTime(path.c_str()) != 0)
        {
            m_path = path;
            return true;
        }
    return false;
}

// Turns position and size into edges: left 100 and width 640 give right 740. Without a window the
// rectangle is a default one.
dshowRect wsDsVideo::windowRect() const
{
    if (!m_window)
        return {};
    const wsWindow::Area area = m_window->getWindowRect();
    return {area.left, area.top, area.left + area.width, area.top + area.height};
}

void wsDsVideo::update()
{
    enVideoRequest& request = enVideoRequest::instance();
    // Read before startRequested can set m_playing; this is how the clock is left alone in the
    // starting step.
    const bool wasPlaying = m_playing;
    if (!m_playing && request.isRequested())
        startRequested();
    if (!m_playing)
        return;
    watch();
    // The video keeps the game's time: one step on per step after the one it
    // started in, so its first frame shows at once and a slow game slows it.
    // Moved after the watch, so the end of a frame that falls due now is
    // seen in the next step, whatever the stream's thread does meanwhile.
    if (wasPlaying && m_playing && m_graph)
        m_graph->advanceClock(1, enTickCounter::kTicksPerSecond);
}

void wsDsVideo::startRequested()
{
    enVideoRequest& request = enVideoRequest::instance();
    const char* name = request.videoName.textOrEmpty();
    wsDsMediaReader::install();
    // A failed overlay attempt returns with whatever it had already made, so stop clears the
    // graph, the mixer and their pointers before the texture graph fills the same members.
    if (!buildOverlayGraph(name))
    {
        stop();
        buildTextureGraph(name);
    }
    // The members tell the outcome, not the builders' results: after a failed texture build
    // m_control is null, because stop cleared it or it was never set.
    if (m_graph && m_control)
    {
        // A video's own sound goes through the mixer as the game's sounds do,
        // so it keeps quiet while they are switched off.
        dshowBasicAudio* audio = m_graph->basicAudio();
        if (audio && !enBroker::instance().getBool(enName(kSoundEnabled)))
            audio->setVolume(kDsVideoSilent);
        // The result is not read here; watch polls the state and ends the video on CantCue or
        // Fail.
        m_control->run();
        m_playing = true;
        if (request.listener)
            request.listener->videoStarted();
        return;
    }
    if (request.listener)
        request.listener->videoFailed();
    // A request left standing would make update try the same video again in the next step.
    request.clear();
    stop();
}

// Runs in the starting step too, right after startRequested. It may tear the graph down, so update
// tests m_playing and m_graph again afterwards.
void wsDsVideo::watch()
{
    enVideoRequest& request = enVideoRequest::instance();
    const char* name = request.videoName.textOrEmpty();
    dshowState state{};
    const dshowResult polled = m_control->getState(kStateWaitMs, state);
    if (polled == dshowError::Ok || polled == dshowError::StateIntermediate)
    {
        // m_running is still false only at the first good poll, so the sound starts once and
        // together with the picture. A first texture exists only in the texture graph; the overlay
        // graph gets no sound from here.
        if (!m_running && m_textures.textures[0] && !m_ownSound)
            enSoundManager::instance().playSoundScaled(request.videoName, kPlayVolume, 1.0f);
        m_running = true;
    }
    else if (polled == dshowError::CantCue || polled == dshowError::Fail)
    {
        logPrintf("wsDsVideo:  Failed to start %s\n", name);
        m_playing = false;
        stop();
        if (request.listener)
            request.listener->videoFinished();
        request.clear();
        m_running = false;
        return;
    }

    // Set again in each step, so the overlay follows a window that was moved or resized.
    if (m_exclusive)
        m_exclusive->setDrawRectangle(windowRect());

    std::int32_t code = 0;
    std::intptr_t first = 0;
    std::intptr_t second = 0;
    // A timeout of 0 empties the queue without waiting for new events.
    while (m_events && m_events->getEvent(code, first, second, 0) == dshowError::Ok)
    {
        // Freed before the code is examined, on every path. Afterwards only the code and the plain
        // number in first are read, nothing the parameters might point to.
        m_events->freeEventParams(code, first, second);
        const bool failure = code == dshowEvent::ErrorAbort || code == dshowEvent::StreamErrorStopped ||
                             code == dshowEvent::ShuttingDown || code == dshowEvent::WindowDestroyed ||
                             (code == dshowEvent::Activate && first == 0);
        if (failure)
            logPrintf("WsDsVideo:  Failure - unsupported video format?\n");
        if (failure || code == dshowEvent::Complete)
        {
            finish();
            return;
        }
    }
    // The requester withdrew the video while it played.
    if (!request.isRequested())
        finish();
}

// The name is logged before the request is cleared. The listener comes last, so its callback finds
// m_playing false and the graph gone.
void wsDsVideo::finish()
{
    enVideoRequest& request = enVideoRequest::instance();
    logPrintf("wsDsVideo:  Stopped %s\n", request.videoName.textOrEmpty());
    m_playing = false;
    stop();
    request.clear();
    if (request.listener)
        request.listener->videoFinished();
}

// Can be called at any time, with a half-built graph or none at all, since each member is tested
// or may be reset when empty.
void wsDsVideo::stop()
{
    // Nothing plays without a graph, whoever tore it down.
    m_playing = false;
    m_running = false;
    m_ownSound = false;
    m_textures.tiled = false;
    // The streaming thread writes into the renderer's images, so it has to end before the graph,
    // the renderer and the textures are let go.
    if (m_control)
        m_control->stop(); // joins the streaming thread
    m_control = nullptr;
    m_events = nullptr;
    m_exclusive = nullptr;
    m_mixer.reset();
    m_graph.reset();
    m_renderer.reset();
    // The first texture is made before the others, so without it there are none to release.
    if (m_textures.textures[0])
        m_textures.release();
    wsDsSoundManager::instance().releaseCachedSamples();
}

void wsDsVideo::abort()
{
    // Saved because stop clears the flag. When nothing played, a waiting request stays and its
    // listener hears nothing, so the next update can still start it.
    const bool wasPlaying = m_playing;
    m_playing = false;
    stop();
    if (!wasPlaying)
        return;
    enVideoRequest& request = enVideoRequest::instance();
    request.clear();
    if (request.listener)
        request.listener->videoFinished();
}

// Returns false at the first step that fails and cleans up nothing; the caller must call stop
// before building again.
bool wsDsVideo::buildOverlayGraph(const char* name)
{
    if (dshowFailed(dshowGraph::create(m_graph)))
    {
        logPrintf("wsDsVideo:  Failed to get filtergraph for %s\n", name);
        return false;
    }
    if (dshowFailed(dshowGraph::createOverlayMixer(m_mixer)))
    {
        logPrintf("wsDsVideo:  Failed to create overlay mixer\n");
        return false;
    }
    if (dshowFailed(m_graph->addFilter(m_mixer, "Overlay Mixer")))
    {
        logPrintf("wsDsVideo:  Failed to add overlay mixer to graph\n");
        return false;
    }
    if (dshowFailed(dshowMachine::current().take(dshowOp::exclusiveMode)))
    {
        logPrintf("wsDsVideo:  Failed to create ddraw excl mode\n");
        return false;
    }
    m_exclusive = m_mixer.get();
    // Without an overlay source both pointers are null and this attempt ends just below.
    const OverlayTarget target = m_overlaySource ? m_overlaySource() : OverlayTarget{};
    if (!target.display || !target.surface)
    {
        logPrintf("wsDsVideo:  Aborting as DX7 surface doesn't exist\n");
        return false;
    }
    m_exclusive->setDisplayObject(target.display);
    m_exclusive->setPrimarySurface(target.surface);
    if (!findFile(enVideoRequest::instance().videoName))
    {
        logPrintf("wsDsVideo:  Failed to find a filetype for %s\n", name);
        return false;
    }
    if (dshowFailed(m_graph->renderFile(m_path)))
        return false;
    // Rendering the file may have ended in a default renderer instead of the mixer. Its upstream
    // pin is then reconnected to the mixer's first input and the default renderer is removed.
    if (!m_mixer->anyPinConnected())
        if (dshowFilter* renderer = m_graph->findFilterByName("Video Renderer"))
        {
            logPrintf("wsDsVideo:  Connecting pins\n");
            dshowPin* input = renderer->pin(dshowPin::Direction::input, 0);
            dshowPin* upstream = input ? input->connectedTo() : nullptr;
            if (!upstream || dshowFailed(m_graph->disconnect(*upstream)) ||
                dshowFailed(m_graph->connect(*upstream, *m_mixer->pin(dshowPin::Direction::input, 0))))
                return false;
            m_graph->removeFilter(*renderer);
        }
    m_control = m_graph->mediaControl();
    m_events = m_graph->mediaEvent();
    if (!m_control || !m_events)
        return false;
    m_exclusive->setDrawRectangle(windowRect());
    m_colourKey = kColourKey;
    m_mixer->setColourKey(m_colourKey, m_colourKey);
    m_mixer->setStretched(true);
    // Only paused here; startRequested sets the graph running.
    return !dshowFailed(m_control->pause());
}

// Unlike the overlay builder, it calls stop itself when a step after the graph's creation fails.
bool wsDsVideo::buildTextureGraph(const char* name)
{
    if (dshowFailed(dshowGraph::create(m_graph)))
    {
        logPrintf("wsDsVideo:  Failed to get filtergraph for %s (texture mode)\n", name);
        return false;
    }
    m_renderer = std::make_shared<wsDsVideoTextureRenderer>(m_deviceSource ? m_deviceSource() : nullptr, m_textures);
    dshowFilter* source = nullptr;
    // The file is looked for only once the renderer is in the graph. The decode message below is
    // thus kept for a file that exists but gets no source filter; a missing file logs nothing
    // here.
    const bool found = !dshowFailed(m_graph->addFilter(m_renderer, "TEXTURERENDERER")) &&
                       findFile(enVideoRequest::instance().videoName);
    const bool built = found && !dshowFailed(m_graph->addSourceFilter(m_path, "SOURCE", source));
    if (found && !built)
        logPrintf("wsDsVideo:  Can't decode %s\n", m_path.c_str());
    dshowPin* input = m_renderer->findPin("In");
    dshowPin* output = source ? source->findPin("Output") : nullptr;
    if (!built || !input || !output || dshowFailed(m_graph->connect(*output, *input)))
    {
        stop();
        return false;
    }
    m_control = m_graph->mediaControl();
    m_events = m_graph->mediaEvent();
    if (!m_control || !m_events)
    {
        stop();
        return false;
    }
    // A video with a sound track of its own plays that; the sound file of its
    // name is for a video without one, and both at once would be heard twice.
    m_ownSound = source->findPin("Audio") != nullptr;
    // Asked for at zero volume now; watch asks again at kPlayVolume once the graph runs.
    if (!m_ownSound)
        enSoundManager::instance().playSoundScaled(enVideoRequest::instance().videoName, kLoadVolume, 0.0f);
    return true;
}
