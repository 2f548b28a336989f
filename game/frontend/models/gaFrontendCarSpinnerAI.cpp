/*
 * Adds a fixed step to an angle on each update and rebuilds the entity's whole matrix from it and
 * a fixed spot, replacing whatever was there. It stands still while the editors are open.
 */
#include "game/frontend/models/gaFrontendCarSpinnerAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/models/gaFrontendModelTurn.h"

namespace
{
const geF3v kSpot(8.0f, -2.0f, 189.0f);
}

gaFrontendCarSpinnerAI::gaFrontendCarSpinnerAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendCarSpinnerAI::create() const
{
    return std::make_unique<gaFrontendCarSpinnerAI>();
}

void gaFrontendCarSpinnerAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    // Summed in floats, so the angle drifts from the exact multiple.
    m_angle += kStep;
    // One subtraction is enough, as a step is far smaller than a turn: step 721 reaches about
    // 6.2907 and wraps to about 0.0075.
    if (m_angle > kFullTurn)
        m_angle -= kFullTurn;
    geF44m& matrix = entity.get3d().transform;
    matrix = gaFrontendModelTurn::rotation(0.0f, m_angle, 0.0f);
    matrix.setPosition(kSpot);
}
