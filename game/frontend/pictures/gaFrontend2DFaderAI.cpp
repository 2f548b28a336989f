#include "game/frontend/pictures/gaFrontend2DFaderAI.h"

gaFrontend2DFaderAI::gaFrontend2DFaderAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontend2DFaderAI::create() const
{
    return std::make_unique<gaFrontend2DFaderAI>();
}

void gaFrontend2DFaderAI::update(enEntity&)
{
    // Inactive, it has no fade to run.
}
