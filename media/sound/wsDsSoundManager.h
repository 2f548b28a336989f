#pragma once

#include "core/geometry/geF3v.h"
#include "framework/playback/enSoundManager.h"
#include "framework/app/wsSoundDevice.h"
#include "platform/dsound/dsDevice.h"
#include "platform/win32/Types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dmLoader;
class dmPerformance;
class dshowBasicAudio;
class dshowGraph;
class dshowMediaControl;
class dshowMediaEvent;
class dshowMediaSeeking;
class enEngineVoice;
class enSoundEmitter;
class wsDs3dBuffer;
class wsDsDevice;
class wsDsFxRevs;
class wsDsMusic;
class wsDsSampleStore;

// The one sound front of the game: turns the sound hub's records into
// platform objects each step (a 3D buffer per emitter, a stream per engine
// voice, one-shots through the sample store), owns the sound device and
// primary buffer, follows "Sound/Enabled" at run time and releases
// everything at shut-down. Released records are matched by handle, never
// followed. Main thread only; engine streams run on their own threads and
// are stopped and joined before they are freed.
class wsDsSoundManager : public wsSoundDevice
{
public:
    static wsDsSoundManager& instance(); // never destroyed

    wsDsSoundManager();
    ~wsDsSoundManager() override;
    wsDsSoundManager(const wsDsSoundManager&) = delete;
    wsDsSoundManager& operator=(const wsDsSoundManager&) = delete;

    // True also when sound is disabled and nothing was started.
    bool init(wsWindow& window) override;
    bool init(win32::WindowHandle window);
    void update() override;
    // Usable in any state; a start that did not complete turns sound off in the settings.
    void shutdown() override;

    // The music graph made again, silent; none after a failure.
    void initDirectShow();
    // Every cached one-shot buffer released; the next play loads again.
    void releaseCachedSamples();
    void printStats() const;
    // Lines showing each emitter's reach, drawn each step while the debug view is on.
    void drawDebug() const;
    void setDebugView(bool on) { m_debugView = on; }
    bool debugView() const { return m_debugView; }
    // Off: the listeners and the playing sounds keep their last positions
    // and volumes (a debug switch).
    void setPositionUpdates(bool on) { m_positionUpdates = on; }
    bool positionUpdates() const { return m_positionUpdates; }

    bool hasDevice() const { return m_device != nullptr; }
    bool startPending() const { return m_startPending; }
    int countSceneSounds() const { return static_cast<int>(m_sceneSounds.size()); }
    int countEngineSounds() const { return static_cast<int>(m_engineSounds.size()); }
    // The stream made for a voice, or none.
    wsDsFxRevs* findEngineSound(enSoundHandle voice) const;
    wsDs3dBuffer* findSceneSound(enSoundHandle emitter) const;

    // The music player's objects; null while not made.
    wsDsMusic* music() const { return m_music.get(); }
    dshowGraph* musicGraph() const { return m_graph.get(); }
    dshowMediaControl* musicControl() const { return m_control; }
    dshowMediaEvent* musicEvents() const { return m_events; }
    dshowBasicAudio* musicAudio() const { return m_audio; }
    dshowMediaSeeking* musicSeeking() const { return m_seeking; }
    dmPerformance* musicPerformance() const { return m_musicPerformance.get(); }
    dmLoader* musicLoader() const { return m_musicLoader.get(); }

private:
    // A hub record and the player made for it.
    template <class Record, class Player>
    struct Playing
    {
        enSoundHandle handle;
        Record* record;
        std::unique_ptr<Player> player;
    };
    using SceneSound = Playing<enSoundEmitter, wsDs3dBuffer>;
    using EngineSound = Playing<enEngineVoice, wsDsFxRevs>;

    void dropReleased(enSoundManager& hub);
    void followEnabled(enSoundManager& hub);
    void createSounds(enSoundManager& hub);
    void stopEngineSound(EngineSound& sound);
    void releaseAll();
    void releaseGraph();
    void startMusicSynth();

    std::unique_ptr<dmLoader> m_musicLoader;           // MIDI tracks and their banks
    std::unique_ptr<dmPerformance> m_musicPerformance; // plays them into the mixer
    std::unique_ptr<dsDevice> m_device;
    std::unique_ptr<dsBuffer> m_primary;
    std::unique_ptr<wsDsSampleStore> m_store;
    std::unique_ptr<wsDsDevice> m_oneShots;
    std::unique_ptr<wsDsMusic> m_music;
    std::shared_ptr<dshowGraph> m_graph;
    dshowMediaControl* m_control = nullptr; // faces of m_graph
    dshowMediaEvent* m_events = nullptr;
    dshowBasicAudio* m_audio = nullptr;
    dshowMediaSeeking* m_seeking = nullptr;
    win32::WindowHandle m_window = win32::WindowHandle::None;
    bool m_startPending = false;
    bool m_debugView = false;
    bool m_positionUpdates = true;
    bool m_enabledSeen = false; // the setting was read by an update
    bool m_lastEnabled = false;
    std::vector<SceneSound> m_sceneSounds; // in creation order
    // The hub's registration count when every record had been tried; none
    // while a record may wait (sound switched off and on).
    std::optional<std::uint64_t> m_triedRegistrations;
    std::vector<EngineSound> m_engineSounds;
    geF3v m_listeners[enSoundManager::kMaxListeners];
    int m_listenerCount = 0;
};
