/*
 * Drives the game's audio from one step function. init builds the device, the music graph, the
 * sample store and the players on top of them; each update then drops the players of released
 * records, follows the sound setting, steps the music, plays the queued one-shots, makes players
 * for new records and updates them against the listeners. Players are kept beside raw pointers to
 * hub records, so released handles must be processed before those pointers are followed.
 * releaseAll undoes init and also serves a half-finished start, since members may be null.
 */
#include "media/sound/wsDsSoundManager.h"

#include "core/broker/enBroker.h"
#include "core/files/enByteReader.h"
#include "core/text/enLog.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "framework/shell/wsWindow.h"
#include "media/sound/wsDs3dBuffer.h"
#include "media/sound/wsDsDevice.h"
#include "media/sound/wsDsErrorText.h"
#include "media/sound/wsDsFxRevs.h"
#include "media/sound/wsDsMediaReader.h"
#include "media/sound/wsDsMusic.h"
#include "media/sound/wsDsSampleStore.h"
#include "media/sound/wsWaveCache.h"
#include "platform/dmusic/dmMusic.h"
#include "platform/dmusic/dmSynth.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dsound/dsBackend.h"

#include <algorithm>

namespace
{
constexpr char kEnabledKey[] = "Sound/Enabled";
constexpr geF4v kFarColour{1.0f, 0.0f, 0.0f, 0.2f};
constexpr geF4v kNearColour{1.0f, 1.0f, 0.0f, 0.2f};
constexpr geF4v kMarkerColour{0.0f, 1.0f, 0.0f, 0.2f};
constexpr float kMarkerSide = 0.5f;
constexpr float kMarkerHeightPerVolume = 5.0f;
constexpr float kOneShotFrequency = 0.0f; // the sample's own rate: a request's pitch is not applied
constexpr std::int32_t kDsSoundManagerSilent = -10000;
// Stereo at 16 bits makes 2 * 16 / 8 = 4 bytes a frame, and 44100 * 4 = 176400 bytes a second; a
// change to one of these has to carry through to the others.
const dsWaveFormat kPrimaryFormat{kDsFormatPcm, 2, 44100, 176400, 4, 16, 0};

bool soundEnabled()
{
    static const enName key(kEnabledKey); // interned once: asked for every step
    return enBroker::instance().getBool(key);
}

// A player for each record not tried yet; a record that fails is not tried
// again until sound is switched off and on.
template <class Record, class Sound>
void createMissing(dsDevice& device, const std::vector<Record*>& records, std::vector<Sound>& sounds,
                   const char* failedLine)
{
    using Player = typename decltype(Sound::player)::element_type;
    for (Record* record : records)
    {
        if (record->started)
            continue;
        record->started = true;
        auto player = std::make_unique<Player>(device);
        if (!player->create(*record))
        {
            logPrintf(failedLine, record->soundName.textOrEmpty());
            record->failed = true;
            continue;
        }
        // The handle is copied out of the record, as the record may be gone by the time its
        // release is matched.
        sounds.push_back({record->getHandle(), record, std::move(player)});
        record->failed = false;
    }
}
} // namespace

wsDsSoundManager& wsDsSoundManager::instance()
{
    static wsDsSoundManager* manager = new wsDsSoundManager;
    return *manager;
}

wsDsSoundManager::wsDsSoundManager() = default;

wsDsSoundManager::~wsDsSoundManager()
{
    releaseAll();
}

bool wsDsSoundManager::init(wsWindow& window)
{
    return init(window.handle());
}

bool wsDsSoundManager::init(win32::WindowHandle window)
{
    // Kept even when sound is off: followEnabled starts the device with this handle when the
    // setting is switched on later.
    m_window = window;
    if (!soundEnabled())
        return true;
    releaseAll();
    // Stays set when the device cannot be made; update then makes no sounds, and shutdown writes
    // the setting off.
    m_startPending = true;
    if (dsFailed(dsCreateDevice(m_device)) || !m_device)
    {
        m_device.reset();
        return false;
    }
    // Only a missing device ends the start. Failed caps, cooperative level or primary format are
    // logged and passed over, and without a primary buffer its format steps are skipped.
    dsCaps caps;
    if (const dsResult code = m_device->getCaps(caps); dsFailed(code))
        logPrintf("wsDsSoundManager: Error getting caps: %08x\n", static_cast<unsigned>(code));
    if (const dsResult code = m_device->setCooperativeLevel(window); dsFailed(code))
        logPrintf("wsDsSoundManager: Error setting co-op: %08x\n", static_cast<unsigned>(code));

    dsBufferDesc primary;
    primary.flags = dsFlag::Primary;
    if (const dsResult code = m_device->createBuffer(primary, m_primary); dsFailed(code) || !m_primary)
    {
        m_primary.reset();
        logPrintf("wsDsSoundManager: Error creating primary buffer (%08x) - %s", static_cast<unsigned>(code),
                  wsDsErrorText::primaryBuffer(code));
    }
    else
    {
        if (const dsResult code = m_primary->setFormat(kPrimaryFormat); dsFailed(code))
            logPrintf("wsDsSoundManager: Error setting primary format: %08x\n", static_cast<unsigned>(code));
        dsWaveFormat format;
        if (const dsResult code = m_primary->getFormat(format); dsFailed(code))
            logPrintf("wsDsSoundManager: Error getting primary format: %08x\n", static_cast<unsigned>(code));
        else
            logPrintf("wsDsSoundManager: Primary buffer: %d Hz, %d bits, %d channels\n",
                      static_cast<int>(format.samplesPerSecond), format.bitsPerSample, format.channels);
    }

    initDirectShow();
    m_store = std::make_unique<wsDsSampleStore>(*m_device);
    m_music = std::make_unique<wsDsMusic>(*this);
    startMusicSynth();
    m_oneShots = std::make_unique<wsDsDevice>(*m_store);
    m_startPending = false;
    return true;
}

// MIDI plays through the synthesiser, which reads the game's files through
// the file layer like every other reader.
void wsDsSoundManager::startMusicSynth()
{
    // The output vector is filled only for a file that was read. A file over the limit is reported
    // apart from a missing one, since it exists but was not loaded.
    const auto reader = [](const std::string& path, std::uint32_t maxBytes, std::vector<std::uint8_t>& bytes) {
        enByteFile file = enByteFile::readDataFile(path.c_str(), maxBytes);
        if (file.tooLarge())
        {
            logPrintf("wsDsSoundManager: %s holds %u bytes, more than the %u the synthesiser reads\n", path.c_str(),
                      static_cast<unsigned>(file.fileSize()), static_cast<unsigned>(maxBytes));
            return dmSynth::ReadResult::tooLarge;
        }
        if (!file.loaded())
            return dmSynth::ReadResult::missing;
        bytes = file.takeData();
        return dmSynth::ReadResult::read;
    };
    if (!dmSynth::create(reader, m_musicLoader, m_musicPerformance))
    {
        m_musicLoader.reset();
        m_musicPerformance.reset();
    }
}

void wsDsSoundManager::initDirectShow()
{
    // This may run with a graph already in place, so the old one is silenced and stopped before
    // its replacement is made.
    releaseGraph();
    wsDsMediaReader::install();
    if (dshowFailed(dshowGraph::create(m_graph)) || !m_graph)
    {
        m_graph.reset();
        logPrintf("wsDsSoundManager: Warning - DirectShow init failed\n");
        return;
    }
    // Raw pointers into the graph, good only while it lives: anyone who keeps a copy has to fetch
    // it again after the graph is remade.
    m_control = m_graph->mediaControl();
    m_seeking = m_graph->mediaSeeking();
    m_events = m_graph->mediaEvent();
    m_audio = m_graph->basicAudio();
    if (m_audio)
        m_audio->setVolume(kDsSoundManagerSilent);
}

void wsDsSoundManager::releaseGraph()
{
    // The graph is shared, so the reset at the end need not destroy it; muting and stopping it
    // here ends the music even if another owner remains.
    if (m_audio)
        m_audio->setVolume(kDsSoundManagerSilent);
    if (m_control)
        m_control->stop();
    m_control = nullptr;
    m_events = nullptr;
    m_audio = nullptr;
    m_seeking = nullptr;
    m_graph.reset();
}

void wsDsSoundManager::update()
{
    enSoundManager& hub = enSoundManager::instance();
    // The first update takes the setting as it finds it, so followEnabled sees no change and does
    // not start the device a second time.
    if (!m_enabledSeen)
    {
        m_lastEnabled = soundEnabled();
        m_enabledSeen = true;
    }
    dropReleased(hub);
    followEnabled(hub);

    if (!m_lastEnabled || m_startPending || !m_device)
    {
        hub.takeOneShots(); // dropped unheard
        return;
    }
    if (m_music)
        m_music->update();
    for (const enSoundRequest& request : hub.takeOneShots())
        m_oneShots->play(request.sound, request.volume, kOneShotFrequency);
    // Made before the position pass so that a new player gets its first position update in the
    // step it is created.
    createSounds(hub);

    if (m_positionUpdates)
    {
        // Held to the size of m_listeners, which the loop fills by index.
        m_listenerCount = std::clamp(hub.getListenerCount(), 0, enSoundManager::kMaxListeners);
        for (int i = 0; i < m_listenerCount; ++i)
            m_listeners[i] = hub.getListener(i);
        for (SceneSound& sound : m_sceneSounds)
            sound.player->update(*sound.record, m_listeners, m_listenerCount);
        for (EngineSound& sound : m_engineSounds)
            sound.player->update(*sound.record, m_listeners, m_listenerCount);
    }
    if (m_debugView)
        drawDebug();
}

void wsDsSoundManager::dropReleased(enSoundManager& hub)
{
    // The records may be gone already: matched by handle only.
    for (enSoundHandle handle : hub.getReleasedEmitters())
        std::erase_if(m_sceneSounds, [handle](const SceneSound& sound) { return sound.handle == handle; });
    // Scene players can simply be destroyed, but an engine player's thread has to be stopped and
    // joined first, hence the explicit loop.
    for (enSoundHandle handle : hub.getReleasedVoices())
        for (auto it = m_engineSounds.begin(); it != m_engineSounds.end();)
        {
            if (it->handle != handle)
            {
                ++it;
                continue;
            }
            stopEngineSound(*it);
            it = m_engineSounds.erase(it);
        }
    // Cleared only after both lists were matched; a handle lost before that would leave a player
    // with a dangling record pointer.
    hub.clearReleased();
}

void wsDsSoundManager::followEnabled(enSoundManager& hub)
{
    const bool enabled = soundEnabled();
    if (enabled == m_lastEnabled)
        return;
    m_lastEnabled = enabled;
    if (enabled)
    {
        init(m_window);
        return;
    }
    // Without this the records would still count as tried, and would get no player when sound
    // comes back on.
    for (enSoundEmitter* emitter : hub.getEmitters())
        emitter->started = false;
    for (enEngineVoice* voice : hub.getVoices())
        voice->started = false;
    shutdown();
}

void wsDsSoundManager::createSounds(enSoundManager& hub)
{
    // Every record is tried in the update after it registers: with none
    // new, each would be found started.
    if (m_triedRegistrations == hub.registrationCount())
        return;
    // A race start makes each file's sound for every car: one look a file.
    const wsWaveCache::Pass pass(wsWaveCache::instance());
    createMissing(*m_device, hub.getEmitters(), m_sceneSounds, "wsDsManager:  Failed to create 3d scene sound %s\n");
    createMissing(*m_device, hub.getVoices(), m_engineSounds, "wsDsManager:  Failed to create 3d revs sound %s\n");
    m_triedRegistrations = hub.registrationCount();
}

void wsDsSoundManager::stopEngineSound(EngineSound& sound)
{
    // The request comes first because join waits for the thread to finish, and destroy comes last
    // because the thread may use the player until then.
    sound.player->requestStop();
    sound.player->join();
    sound.player->destroy();
}

void wsDsSoundManager::shutdown()
{
    if (m_startPending)
        enBroker::instance().setBool(enName(kEnabledKey), false);
    releaseAll();
}

// Takes things down from the users to what they use: the one-shot player before its store, and the
// buffers before the device that made them. It runs from init, shutdown and the destructor,
// whatever state the start reached, so each step accepts a null member.
void wsDsSoundManager::releaseAll()
{
    m_triedRegistrations.reset();
    m_sceneSounds.clear();
    for (EngineSound& sound : m_engineSounds)
        stopEngineSound(sound);
    m_engineSounds.clear();
    m_music.reset(); // joins its worker before the graph goes
    m_oneShots.reset();
    m_store.reset();
    if (m_musicLoader)
        m_musicLoader->clearCache();
    m_musicLoader.reset();
    releaseGraph();
    m_primary.reset();
    m_device.reset();
    if (m_musicPerformance)
    {
        m_musicPerformance->stop();
        m_musicPerformance->closeDown();
    }
    m_musicPerformance.reset();
}

void wsDsSoundManager::releaseCachedSamples()
{
    if (m_store)
        m_store->releaseAll();
}

void wsDsSoundManager::printStats() const
{
    logPrintf("\nAudio Stats\n\n");
    long long total = 0;
    for (const SceneSound& sound : m_sceneSounds)
    {
        sound.player->printStats();
        total += sound.player->size();
    }
    logPrintf("Totals\n%d scene sounds\n", static_cast<int>(m_sceneSounds.size()));
    logPrintf("%d bytes allocated as sound buffers (including shared memory)\n", static_cast<int>(total));
    logPrintf("%d bytes allocated as sound buffers (excluding shared memory)\n", static_cast<int>(total));
}

void wsDsSoundManager::drawDebug() const
{
    enDebugPrimitives& lines = enDebugPrimitives::instance();
    for (const enSoundEmitter* emitter : enSoundManager::instance().getEmitters())
    {
        // An attached emitter is drawn from a zero origin with its entity passed along, a free one
        // from its own position with no entity.
        const enEntity* entity = emitter->attached.get();
        const geF3v origin = entity ? geF3v{} : emitter->position;
        // An emitter with its own near distance shows three axis lines for the far and three for
        // the near distance; one left at the default shows a single marker instead.
        if (emitter->nearDistance != enSoundEmitter::kDefaultNearDistance)
        {
            for (const auto& [length, colour] : {std::pair{emitter->farDistance, kFarColour},
                                                 std::pair{emitter->nearDistance, kNearColour}})
            {
                lines.addLine3d(origin, origin + geF3v{0.0f, length, 0.0f}, colour, entity);
                lines.addLine3d(origin, origin + geF3v{length, 0.0f, 0.0f}, colour, entity);
                lines.addLine3d(origin, origin + geF3v{0.0f, 0.0f, length}, colour, entity);
            }
            continue;
        }
        // The marker's height shows the volume: 0.5 gives 5 * 0.5 = 2.5 units.
        const geF3v marker{kMarkerSide, kMarkerHeightPerVolume * emitter->volume, kMarkerSide};
        lines.addLine3d(origin, origin + marker, kMarkerColour, entity);
    }
}

// Null also for a voice whose player could not be created. The player is freed once its voice is
// released or sound goes off, so the pointer should not be kept across updates.
wsDsFxRevs* wsDsSoundManager::findEngineSound(enSoundHandle voice) const
{
    for (const EngineSound& sound : m_engineSounds)
        if (sound.handle == voice)
            return sound.player.get();
    return nullptr;
}

wsDs3dBuffer* wsDsSoundManager::findSceneSound(enSoundHandle emitter) const
{
    for (const SceneSound& sound : m_sceneSounds)
        if (sound.handle == emitter)
            return sound.player.get();
    return nullptr;
}
