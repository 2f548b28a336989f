/*
 * Feeds one valley layer to the ambient base, which does all the work; create returns a fresh
 * instance with the default settings.
 */
#include "media/racesounds/gaAiValleySound.h"

#include <iterator>

namespace
{
const gaAiAmbientSound::Layer kAiValleySoundLayers[] = {
    {"Environment/valley", "Valley Min Distance", "Valley Max Distance", "Valley Volume", 40.0f, 80.0f},
};
}

gaAiValleySound::gaAiValleySound() : gaAiAmbientSound(kClassName, kAiValleySoundLayers, static_cast<int>(std::size(kAiValleySoundLayers))) {}

std::unique_ptr<enAI> gaAiValleySound::create() const
{
    return std::make_unique<gaAiValleySound>();
}
