/*
 * Turns the held flags of a menu controller into at most one control code per update and publishes
 * it through enUIBrokerAccess. Counters per direction decide when a held key counts as a new
 * press, and the code of the previous update suppresses plain repeats. A step without an event
 * publishes 0, so an event nobody took lasts only until the next update.
 */
#include "behaviours/ui/enUIController.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/enController_Menu.h"

namespace
{
constexpr const char* kFirstActiveKey = "First active";
constexpr std::int32_t kSideLimit = 25;
constexpr std::int32_t kUpDownLimit = 14;
constexpr std::int32_t kFastLimit = 3; // up and down once the first repeat came
// Indexed by Direction, so the order must stay left, right, up, down.
constexpr std::array<std::int32_t, 4> kInitialLimits{kSideLimit, kSideLimit, kUpDownLimit, kUpDownLimit};
}

enUIController::enUIController()
    : enAI(enName(kClassName)), m_menu(std::make_unique<enController_Menu>(0)), m_limits(kInitialLimits)
{
}

enUIController::~enUIController() = default;

std::unique_ptr<enAI> enUIController::create() const
{
    return std::make_unique<enUIController>();
}

std::unique_ptr<enXmlElement> enUIController::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode(element.get()).setInt(kFirstActiveKey, m_firstActive);
    return element;
}

void enUIController::readParams(enEntity*, const enXmlElement& params)
{
    enParamNode(&params).getInt(kFirstActiveKey, m_firstActive);
    enUIBrokerAccess::instance().setActive(m_firstActive);
}

std::int32_t enUIController::horizontal(Direction direction, std::int32_t event, std::int32_t heldEvent)
{
    // A press gives the event at once and the held event after it; on step 26 the counter passes
    // 25 and the event comes again.
    if (++m_held[direction] > m_limits[direction])
    {
        m_held[direction] = 0;
        m_limits[direction] = kSideLimit;
        return event;
    }
    return m_previous == event || m_previous == heldEvent ? heldEvent : event;
}

std::int32_t enUIController::vertical(Direction direction, std::int32_t event)
{
    if (++m_held[direction] > m_limits[direction])
    {
        m_held[direction] = 0;
        // Forgetting the previous code lets this one through the repeat filter in update. Held
        // down, the event passes on steps 1, 15, 19 and 23.
        m_previous = 0;
        m_limits[direction] = kFastLimit;
    }
    return event;
}

void enUIController::update(enEntity&)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (ui.editorsOpen())
        return;
    const enController_Menu& menu = *m_menu;
    const std::array<bool, kDirectionCount> held{menu.left, menu.right, menu.up, menu.down};
    // A released direction starts afresh, even while another key supplies the code.
    for (int d = 0; d < kDirectionCount; ++d)
    {
        if (!held[d])
        {
            m_held[d] = 0;
            m_limits[d] = kInitialLimits[d];
        }
    }
    std::int32_t code = 0;
    if (menu.select)
        code = 4;
    else if (menu.back)
        code = 5;
    else if (menu.left)
        code = horizontal(kLeft, 2, 8);
    else if (menu.right)
        code = horizontal(kRight, 3, 9);
    else if (menu.down)
        code = vertical(kDown, 1);
    else if (menu.up)
        code = vertical(kUp, 7);
    // An unchanged code is dropped, except the held events 8 and 9, which are meant to arrive
    // every step.
    ui.setControl(code != m_previous || code == 8 || code == 9 ? code : 0);
    m_previous = code;
}
