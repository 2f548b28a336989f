/*
 * Follows a car index in the broker and turns the entity's model. Each update compares the index
 * with the last one shown and changes the model only when they differ, then, if rotation is on,
 * adds the speed to a running angle and turns the matrix in place. While the editors are open
 * neither happens, so model and angle stand still.
 */
#include "game/frontend/models/gaFrontendCarMoverAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/models/gaFrontendModelTurn.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/player/gaPlayerState.h"

#include <string>

namespace
{
using gaFrontendSharedNames::kModelKey;
constexpr const char* kRotateKey = "Rotate";
using gaFrontendSharedNames::kSpeedKey;
constexpr const char* kClockwiseKey = "Clockwise";
using gaFrontendSharedNames::kNoCar;
}

gaFrontendCarMoverAI::gaFrontendCarMoverAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendCarMoverAI::create() const
{
    return std::make_unique<gaFrontendCarMoverAI>();
}

std::unique_ptr<enXmlElement> gaFrontendCarMoverAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kModelKey, m_modelKey);
    node.setBool(kRotateKey, m_rotate);
    node.setFloat(kSpeedKey, m_speed);
    node.setBool(kClockwiseKey, m_clockwise);
    return element;
}

void gaFrontendCarMoverAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kModelKey, m_modelKey);
    node.getBool(kRotateKey, m_rotate);
    node.getFloat(kSpeedKey, m_speed);
    node.getBool(kClockwiseKey, m_clockwise);
}

void gaFrontendCarMoverAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    // Without a key the index is 0, so the first car is shown rather than none.
    const std::int32_t car = m_modelKey == enName() ? 0 : enBroker::instance().getInt(m_modelKey);
    // The last shown index starts at -1, so a first -1 leaves the entity's model untouched, while
    // a later change to -1 sets the empty name and clears it.
    if (car != m_shownCar)
    {
        m_shownCar = car;
        // A car the roster lacks has no type name, so no model either.
        const std::string type = car == kNoCar ? "" : gaPlayerState::instance().getCarName(car);
        enName model;
        if (!type.empty())
            model.setFromPath(("Vehicles/" + type + "/complete").c_str());
        entity.get3d().setModelName(model);
    }
    if (m_rotate)
    {
        // At a speed of 0.25, three steps give 0.75 clockwise and -0.75 the other way.
        m_angle = m_clockwise ? m_angle + m_speed : m_angle - m_speed;
        gaFrontendModelTurn::turnAboutY(entity.get3d().transform, m_angle);
    }
}
