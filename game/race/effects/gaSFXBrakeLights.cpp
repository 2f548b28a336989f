/*
 * Sets one model switch from the brake value of the car's controller. start looks up the switch
 * index and builds the broker key from the entity's name; update reads the controller through that
 * key and picks the state. Renaming the entity after start would leave the key on the old name.
 */
#include "game/race/effects/gaSFXBrakeLights.h"

#include "core/broker/enBroker.h"
#include "core/graphics/enModelSwitches.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"

#include <string>

namespace
{
constexpr float kBrakeOn = 0.1f;
constexpr int kLit = 2;
constexpr int kDark = 1;
}

void gaSFXBrakeLights::start(enEntity& entity)
{
    if (const enModelSwitches* switches = entity.get3d().getNodeStates())
        m_switch = switches->findSwitch(enName(kSwitchName));
    const char* car = entity.getName().getText();
    m_controllerKey = enName((std::string("Controller/") + (car != nullptr ? car : "")).c_str());
}

void gaSFXBrakeLights::update(enEntity& entity)
{
    // The switches are looked up again: the car's part may have new ones.
    enModelSwitches* switches = entity.get3d().getNodeStates();
    if (m_switch < 0 || switches == nullptr)
        return;
    const auto* access = m_controllerAccess.findAs<const ControllerCarBrokerAccess>(enBroker::instance(), m_controllerKey);
    if (access == nullptr || access->controller == nullptr)
        return;
    // The comparison is strict, so a brake value exactly at the limit stays dark.
    switches->setState(m_switch, access->controller->brake > kBrakeOn ? kLit : kDark);
}
