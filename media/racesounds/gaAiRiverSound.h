#pragma once
// The looping sound of a river, placed by an egg on an invisible marker.
#include "media/racesounds/gaAiAmbientSound.h"

class gaAiRiverSound : public gaAiAmbientSound
{
public:
    static constexpr const char* kClassName = "gaAiRiverSound";

    gaAiRiverSound();

    std::unique_ptr<enAI> create() const override;
};
