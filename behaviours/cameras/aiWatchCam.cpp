/*
 * Looks from one broker vector to another, reading both anew each update under keys built from the
 * entity's name.
 */
#include "behaviours/cameras/aiWatchCam.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

#include <string>

namespace
{
enName entityKey(const enEntity& entity, const char* suffix)
{
    // An unnamed entity gives null text, which std::string must not receive; its key is the bare
    // suffix.
    const char* text = entity.getName().getText();
    return enName((std::string(text ? text : "") + suffix).c_str());
}
}

aiWatchCam::aiWatchCam()
    : aiCamera(kClassName)
{
}

std::unique_ptr<enAI> aiWatchCam::create() const
{
    return std::make_unique<aiWatchCam>();
}

void aiWatchCam::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    const geF3v eye = broker.getVector3(entityKey(entity, kLookFromSuffix));
    const geF3v target = broker.getVector3(entityKey(entity, kLookAtSuffix));
    writeLookAt(eye, target);
}
