/*
 * Hands two layers, each with its parameter names and two default distances, to gaAiAmbientSound,
 * which does the rest; std::size counts them, so another layer needs only another row.
 */
#include "media/racesounds/gaAiWaterfallSound.h"

#include <iterator>

namespace
{
const gaAiAmbientSound::Layer kAiWaterfallSoundLayers[] = {
    {"Environment/rumble", "Rumble Min Distance", "Rumble Max Distance", "Rumble Volume", 20.0f, 180.0f},
    {"Environment/water", "Water Min Distance", "Water Max Distance", "Water Volume", 40.0f, 80.0f},
};
}

gaAiWaterfallSound::gaAiWaterfallSound() : gaAiAmbientSound(kClassName, kAiWaterfallSoundLayers, static_cast<int>(std::size(kAiWaterfallSoundLayers))) {}

std::unique_ptr<enAI> gaAiWaterfallSound::create() const
{
    return std::make_unique<gaAiWaterfallSound>();
}
