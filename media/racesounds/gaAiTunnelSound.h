#pragma once
// The looping sound of a tunnel, placed by an egg on an invisible marker.
#include "media/racesounds/gaAiAmbientSound.h"

class gaAiTunnelSound : public gaAiAmbientSound
{
public:
    static constexpr const char* kClassName = "gaAiTunnelSound";

    gaAiTunnelSound();

    std::unique_ptr<enAI> create() const override;
};
