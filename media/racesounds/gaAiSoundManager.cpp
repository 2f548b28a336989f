/*
 * Creates one entity per car when it starts, each with its own vehicle-sound behaviour, then
 * copies the music setting into the fader's ceiling every step.
 */
#include "media/racesounds/gaAiSoundManager.h"

#include "core/broker/enBroker.h"
#include "core/services/enFader.h"
#include "framework/entities/enEntity.h"
#include "media/racesounds/gaAiVehicleSound.h"

#include <cstdio>

namespace
{
const enName kNumCars("Race/NumCars");
const enName kMusicVolume("Sound/Music/Volume");
}

gaAiSoundManager::gaAiSoundManager() : enAI(enName(kClassName)) {}

std::unique_ptr<enAI> gaAiSoundManager::create() const
{
    return std::make_unique<gaAiSoundManager>();
}

void gaAiSoundManager::start(enEntity& entity)
{
    // Read once, so the car count must be set before start; zero creates no entities.
    const std::int32_t cars = enBroker::instance().getInt(kNumCars);
    for (std::int32_t i = 0; i < cars; ++i)
    {
        auto* made = new enEntity; // the entity manager owns it from here
        char name[32];
        std::snprintf(name, sizeof(name), "VehicleSound%d", i);
        made->setName(enName(name));
        made->setAI(0, std::make_unique<gaAiVehicleSound>(i));
    }
    // Update leaves the ceiling alone until this name is set.
    m_musicVolume = kMusicVolume;
    entity.setFreezable(false);
}

void gaAiSoundManager::update(enEntity&)
{
    if (m_musicVolume == enName())
        return;
    enFader::instance().ceiling = enBroker::instance().getFloat(m_musicVolume);
}
