#pragma once
// The looping sound of a valley, placed by an egg on an invisible marker.
#include "media/racesounds/gaAiAmbientSound.h"

class gaAiValleySound : public gaAiAmbientSound
{
public:
    static constexpr const char* kClassName = "gaAiValleySound";

    gaAiValleySound();

    std::unique_ptr<enAI> create() const override;
};
