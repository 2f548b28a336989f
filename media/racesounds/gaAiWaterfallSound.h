#pragma once
// The looping sound of a waterfall: its deep rumble, carrying far, and the water nearer, placed by an egg on an invisible marker.
#include "media/racesounds/gaAiAmbientSound.h"

class gaAiWaterfallSound : public gaAiAmbientSound
{
public:
    static constexpr const char* kClassName = "gaAiWaterfallSound";

    gaAiWaterfallSound();

    std::unique_ptr<enAI> create() const override;
};
