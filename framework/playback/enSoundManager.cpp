/*
 * Records come in through the register calls and one-shots through playSound; update then
 * refreshes positions and listeners for the platform side to read. A live record is held by
 * address, a given-up one only by handle. Outside a reset, a handle reaches the released lists
 * only if its record was still in the live list, so a second release, or one after a reset, has no
 * effect. Released handles pile up until clearReleased.
 */
#include "framework/playback/enSoundManager.h"

#include "core/graphics/enCameraManager.h"
#include "framework/playback/enEngineVoice.h"
#include "framework/entities/enEntity.h"
#include "framework/playback/enSoundEmitter.h"

#include <algorithm>

namespace
{
// Removes the first occurrence; false when the record is not there.
template <class Record>
bool removeFirst(std::vector<Record*>& records, Record* record)
{
    const auto found = std::find(records.begin(), records.end(), record);
    if (found == records.end())
        return false;
    // Erasing keeps the others in registration order, which is also the order in which reset
    // releases them.
    records.erase(found);
    return true;
}

// Copies the attached entity's position into the record; an entity killed
// this step is then let go, so the record never outlives its use of it.
template <class Record>
void followEntity(Record& record)
{
    enEntity* entity = record.attached.get();
    if (entity == nullptr)
        return;
    record.position = entity->get3d().transform.position();
    // Marked even when the entity stood still, so an attached record counts as changed after each
    // update.
    record.changed = true;
    if (entity->isKilled())
        record.attached.set(nullptr);
}
}

enSoundManager& enSoundManager::instance()
{
    // Never destroyed: records may be freed during static destruction.
    static enSoundManager* manager = new enSoundManager;
    return *manager;
}

int enSoundManager::playSound(enName sound)
{
    return playSoundScaled(sound, 1.0f, 1.0f);
}

int enSoundManager::playSoundScaled(enName sound, float volume, float pitch)
{
    m_oneShots.push_back({sound, volume, pitch, 0});
    return static_cast<int>(m_oneShots.size());
}

void enSoundManager::registerEmitter(enSoundEmitter& emitter)
{
    m_emitters.push_back(&emitter);
    // Only grows: neither unregistering nor a reset lowers it.
    ++m_registrationCount;
}

void enSoundManager::unregisterEmitter(enSoundEmitter& emitter)
{
    if (removeFirst(m_emitters, &emitter))
        m_releasedEmitters.push_back(emitter.getHandle());
}

void enSoundManager::registerVoice(enEngineVoice& voice)
{
    m_voices.push_back(&voice);
    ++m_registrationCount;
}

void enSoundManager::unregisterVoice(enEngineVoice& voice)
{
    if (removeFirst(m_voices, &voice))
        m_releasedVoices.push_back(voice.getHandle());
}

enSoundHandle enSoundManager::makeHandle()
{
    if (++m_lastHandle == 0) // after four billion records: skip "none"
        ++m_lastHandle;
    return m_lastHandle;
}

void enSoundManager::update()
{
    for (enSoundEmitter* emitter : m_emitters)
        followEntity(*emitter);
    for (enEngineVoice* voice : m_voices)
        followEntity(*voice);

    enCameraManager& cameras = enCameraManager::instance();
    // m_listeners has four slots, so cameras beyond the fourth are left out.
    m_listenerCount = std::min(cameras.getCamerasInUse(), kMaxListeners);
    for (int i = 0; i < m_listenerCount; ++i)
        m_listeners[i] = cameras.getCamera(i).current.position();
}

void enSoundManager::reset()
{
    for (enSoundEmitter* emitter : m_emitters)
        m_releasedEmitters.push_back(emitter->getHandle());
    // Emptied here, so an owner that frees its emitter later is not found and adds no second
    // handle.
    m_emitters.clear();
    for (enEngineVoice* voice : m_voices)
        m_releasedVoices.push_back(voice->getHandle());
    m_voices.clear();
    m_oneShots.clear();
    m_listenerCount = 1;
}

std::vector<enSoundRequest> enSoundManager::takeOneShots()
{
    std::vector<enSoundRequest> taken;
    // The swap leaves the queue empty, so the next playSound returns 1 again.
    taken.swap(m_oneShots);
    return taken;
}

void enSoundManager::clearReleased()
{
    m_releasedEmitters.clear();
    m_releasedVoices.clear();
}
