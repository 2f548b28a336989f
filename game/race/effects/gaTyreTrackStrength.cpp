/*
 * Builds a car's wheel keys and reads a strength back through one of them. A writer and a reader
 * meet on the same broker entry only if both pass keysOf the same car name.
 */
#include "game/race/effects/gaTyreTrackStrength.h"

#include "core/broker/enBroker.h"

#include <string>

gaTyreTrackStrength::Keys gaTyreTrackStrength::keysOf(enName carEntity)
{
    const char* car = carEntity.getText();
    Keys keys;
    for (int wheel = 0; wheel < kWheelCount; ++wheel)
    {
        // Car "A" and wheel 2 give "Physics/A/Wheel2/TyreTrackStrength".
        const std::string key = std::string("Physics/") + (car != nullptr ? car : "") + "/Wheel" +
                                std::to_string(wheel) + "/TyreTrackStrength";
        keys[static_cast<std::size_t>(wheel)] = enName(key.c_str());
    }
    return keys;
}

float gaTyreTrackStrength::read(enName key)
{
    // One look-up for both the test and the value.
    const enXmlData& entry = *enBroker::instance().getEntry(key);
    return entry.isEmpty() ? 0.0f : entry.getFloat();
}
