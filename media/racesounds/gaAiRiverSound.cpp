/*
 * Supplies the ambient base with a one-row table naming the river loop and the egg keys that set
 * its distances and volume.
 */
#include "media/racesounds/gaAiRiverSound.h"

#include <iterator>

namespace
{
const gaAiAmbientSound::Layer kAiRiverSoundLayers[] = {
    {"Environment/river", "River Min Distance", "River Max Distance", "River Volume", 40.0f, 80.0f},
};
}

gaAiRiverSound::gaAiRiverSound() : gaAiAmbientSound(kClassName, kAiRiverSoundLayers, static_cast<int>(std::size(kAiRiverSoundLayers))) {}

std::unique_ptr<enAI> gaAiRiverSound::create() const
{
    return std::make_unique<gaAiRiverSound>();
}
