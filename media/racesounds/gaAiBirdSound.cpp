/*
 * Gives the ambient base one looping bird layer with its own egg keys, whose distances default to
 * 40 and 80.
 */
#include "media/racesounds/gaAiBirdSound.h"

#include <iterator>

namespace
{
const gaAiAmbientSound::Layer kLayers[] = {
    {"Environment/birds", "Bird Min Distance", "Bird Max Distance", "Bird Volume", 40.0f, 80.0f},
};
}

gaAiBirdSound::gaAiBirdSound() : gaAiAmbientSound(kClassName, kLayers, static_cast<int>(std::size(kLayers))) {}

std::unique_ptr<enAI> gaAiBirdSound::create() const
{
    return std::make_unique<gaAiBirdSound>();
}
