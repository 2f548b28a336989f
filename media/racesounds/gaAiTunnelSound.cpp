/*
 * Runs the ambient base on a single tunnel layer; the table is static because the base keeps only
 * a pointer to it.
 */
#include "media/racesounds/gaAiTunnelSound.h"

#include <iterator>

namespace
{
const gaAiAmbientSound::Layer kAiTunnelSoundLayers[] = {
    {"Environment/tunnel", "Tunnel Min Distance", "Tunnel Max Distance", "Tunnel Volume", 40.0f, 80.0f},
};
}

gaAiTunnelSound::gaAiTunnelSound() : gaAiAmbientSound(kClassName, kAiTunnelSoundLayers, static_cast<int>(std::size(kAiTunnelSoundLayers))) {}

std::unique_ptr<enAI> gaAiTunnelSound::create() const
{
    return std::make_unique<gaAiTunnelSound>();
}
