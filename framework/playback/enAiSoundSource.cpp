/*
 * Plays a looping sound attached to an entity. Its settings travel to and from XML; start() copies
 * sound and distances into a new emitter, so readParams() must come first, and update() then keeps
 * the volume current.
 */
#include "framework/playback/enAiSoundSource.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kEffectsVolume = "Sound/SFX/Volume";
}

enAiSoundSource::enAiSoundSource()
    : enAI(enName(kClassName))
{
}

enAiSoundSource::~enAiSoundSource() = default; // the emitter unregisters itself

std::unique_ptr<enAI> enAiSoundSource::create() const
{
    return std::make_unique<enAiSoundSource>();
}

std::unique_ptr<enXmlElement> enAiSoundSource::writeParams() const
{
    return makeParams(sound, minDistance, maxDistance, volume);
}

std::unique_ptr<enXmlElement> enAiSoundSource::makeParams(enName sound, float minDistance, float maxDistance,
                                                          float volume)
{
    // Uses the same keys as readParams(), so written settings read back.
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kSoundKey, sound);
    node.setFloat(kMinDistanceKey, minDistance);
    node.setFloat(kMaxDistanceKey, maxDistance);
    node.setFloat(kVolumeKey, volume);
    return element;
}

void enAiSoundSource::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kSoundKey, sound);
    node.getFloat(kMinDistanceKey, minDistance);
    node.getFloat(kMaxDistanceKey, maxDistance);
    node.getFloat(kVolumeKey, volume);
}

void enAiSoundSource::start(enEntity& entity)
{
    m_emitter = std::make_unique<enSoundEmitter>(sound);
    m_emitter->nearDistance = minDistance;
    m_emitter->farDistance = maxDistance;
    m_emitter->changed = true;
    m_emitter->loop = true;
    // Silent until the first update() works out the real volume.
    m_emitter->volume = 0.0f;
    m_emitter->play = true;
    m_emitter->attached = &entity;

    entity.get3d().flags &= ~en3d::kVisible; // the holder is not drawn
    entity.setFreezable(false);               // the sound goes on while paused
    m_volumeKey = enName(kEffectsVolume);
}

void enAiSoundSource::update(enEntity&)
{
    // Before start() there is neither an emitter nor a volume key.
    if (!m_emitter)
        return;
    // Read afresh on each update, so a changed setting is heard while the loop plays: a setting of
    // 0.5 and a volume of 0.8 give 0.4.
    m_emitter->volume = enBroker::instance().getFloat(m_volumeKey) * volume;
    m_emitter->changed = true;
}
