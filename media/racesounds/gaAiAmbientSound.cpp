/*
 * Runs up to two looping emitters that follow a marker entity. The constructor fills the settings
 * from the layer table, readParams overrides them from the egg, start builds the emitters and
 * update scales their volume by the effects setting. Distances are copied once in start, while the
 * layer volume is read again each step.
 */
#include "media/racesounds/gaAiAmbientSound.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"

#include <algorithm>

namespace
{
const enName kSfxVolume("Sound/SFX/Volume");

// The node's reader zeroes a missing value; an egg that names only some
// keys keeps the others.
void readKept(const enParamNode& node, const char* key, float& value)
{
    float found = 0.0f;
    if (node.getFloat(key, found))
        value = found;
}
}

// Only the pointer to the table is kept, so the table must outlive the object. A count of 3 is cut
// to 2, which keeps every loop inside the arrays.
gaAiAmbientSound::gaAiAmbientSound(const char* className, const Layer* layers, int layerCount)
    : enAI(enName(className)), m_layers(layers), m_layerCount(std::clamp(layerCount, 0, kMaxLayers))
{
    for (int i = 0; i < m_layerCount; ++i)
        m_settings[i] = {m_layers[i].minDistance, m_layers[i].maxDistance, kDefaultVolume};
}

gaAiAmbientSound::~gaAiAmbientSound() = default;

std::unique_ptr<enXmlElement> gaAiAmbientSound::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    for (int i = 0; i < m_layerCount; ++i)
    {
        node.setFloat(m_layers[i].minKey, m_settings[i].minDistance);
        node.setFloat(m_layers[i].maxKey, m_settings[i].maxDistance);
        node.setFloat(m_layers[i].volumeKey, m_settings[i].volume);
    }
    return element;
}

void gaAiAmbientSound::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    for (int i = 0; i < m_layerCount; ++i)
    {
        readKept(node, m_layers[i].minKey, m_settings[i].minDistance);
        readKept(node, m_layers[i].maxKey, m_settings[i].maxDistance);
        readKept(node, m_layers[i].volumeKey, m_settings[i].volume);
    }
}

void gaAiAmbientSound::start(enEntity& entity)
{
    for (int i = 0; i < m_layerCount; ++i)
    {
        auto emitter = std::make_unique<enSoundEmitter>(enName(m_layers[i].sound));
        emitter->farDistance = m_settings[i].maxDistance;
        emitter->nearDistance = m_settings[i].minDistance;
        emitter->loop = true;
        // Silent until the first update has applied the effects setting.
        emitter->volume = 0.0f;
        emitter->attached = enEntityRef(&entity);
        emitter->play = true;
        m_emitters[i] = std::move(emitter);
    }
    entity.get3d().flags &= ~en3d::kVisible;
    entity.setFreezable(false);
}

void gaAiAmbientSound::update(enEntity&)
{
    const float sfx = enBroker::instance().getFloat(kSfxVolume);
    for (int i = 0; i < m_layerCount; ++i)
    {
        // Before start the emitters are null, so an early update does nothing.
        if (!m_emitters[i])
            continue;
        // An effects level of 0.5 and a layer volume of 0.8 give 0.4.
        m_emitters[i]->volume = sfx * m_settings[i].volume;
        m_emitters[i]->changed = true;
    }
}
