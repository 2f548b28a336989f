#pragma once

#include "core/geometry/geF3v.h"
#include "framework/playback/enSoundRequest.h"

#include <cstdint>
#include <vector>

class enEngineVoice;
class enSoundEmitter;

// A sound record's identity for the sound manager: unique for the whole run,
// never reused, 0 for none. Released records are named by handle because
// their owners may already have freed them.
using enSoundHandle = std::uint32_t;

// The engine side of sound: game code fills records here and the platform
// sound manager reads them once per step and does the playing. The hub holds
// the live scene sounds (emitters) and engine voices without owning them,
// the handles of records their owners gave up, the one-shot queue, and the
// listener positions (the cameras in use). Main thread only.
class enSoundManager
{
public:
    static constexpr int kMaxListeners = 4;

    // Made on first use, never destroyed.
    static enSoundManager& instance();

    // Queue a one-shot; the result is the number of requests now queued.
    int playSound(enName sound);
    int playSoundScaled(enName sound, float volume, float pitch);

    // The records' constructors and destructors call these. Unregistering
    // moves the record's handle to the released list; a record that is not
    // registered (already released) is ignored.
    void registerEmitter(enSoundEmitter& emitter);
    void unregisterEmitter(enSoundEmitter& emitter);
    void registerVoice(enEngineVoice& voice);
    void unregisterVoice(enEngineVoice& voice);
    enSoundHandle makeHandle();
    // How many records were registered so far: while it stays, no record is new.
    std::uint64_t registrationCount() const { return m_registrationCount; }

    // Each step after the entity tick: positions from attached entities
    // (an entity killed this step gives it once more and is let go), then
    // the listeners from the cameras in use.
    void update();
    // The scene reset: every emitter and voice released (in order), the
    // one-shots dropped, one listener.
    void reset();

    // For the platform sound manager.
    const std::vector<enSoundRequest>& getOneShots() const { return m_oneShots; }
    // Hands over the queued one-shots, oldest first, and empties the queue.
    std::vector<enSoundRequest> takeOneShots();
    const std::vector<enSoundEmitter*>& getEmitters() const { return m_emitters; }
    const std::vector<enEngineVoice*>& getVoices() const { return m_voices; }
    const std::vector<enSoundHandle>& getReleasedEmitters() const { return m_releasedEmitters; }
    const std::vector<enSoundHandle>& getReleasedVoices() const { return m_releasedVoices; }
    // Once the platform dropped the buffers of every released record.
    void clearReleased();
    int getListenerCount() const { return m_listenerCount; }
    // index in [0, kMaxListeners).
    const geF3v& getListener(int index) const { return m_listeners[index]; }

private:
    enSoundManager() = default;

    std::vector<enSoundRequest> m_oneShots; // oldest first
    std::vector<enSoundEmitter*> m_emitters;
    std::vector<enSoundHandle> m_releasedEmitters;
    std::vector<enEngineVoice*> m_voices;
    std::vector<enSoundHandle> m_releasedVoices;
    geF3v m_listeners[kMaxListeners];
    int m_listenerCount = 1;
    enSoundHandle m_lastHandle = 0;
    std::uint64_t m_registrationCount = 0;
};
