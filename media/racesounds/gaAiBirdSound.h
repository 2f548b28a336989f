#pragma once
// The looping sound of birds, placed by an egg on an invisible marker.
#include "media/racesounds/gaAiAmbientSound.h"

class gaAiBirdSound : public gaAiAmbientSound
{
public:
    static constexpr const char* kClassName = "gaAiBirdSound";

    gaAiBirdSound();

    std::unique_ptr<enAI> create() const override;
};
