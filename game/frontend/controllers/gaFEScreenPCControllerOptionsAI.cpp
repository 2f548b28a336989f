/*
 * Runs the screen on which each player picks a device, and exchanges its data with the widgets
 * through broker entries. start fills the device lists, repairs the players' maps and remembers
 * the opening values. The first update then writes the labels and links the buttons, and each
 * update ticks the screen controller, refreshes the strength text and acts on the pressed button,
 * unless a screen change is pending. The destructor compares the broker with the remembered values
 * to decide whether to save, so the values must be read after the repair.
 */
#include "game/frontend/controllers/gaFEScreenPCControllerOptionsAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/controllers/gaOptionsFile.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaShownNumber.h"
#include "game/race/text/gaLocal.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
constexpr const char* kStrengthKey = "Controller/ForceFeedback/Strength";
constexpr const char* kStrengthTextKey = "Controller/ForceFeedback/StrengthText";
constexpr const char* kPlayer1ListKey = "Frontend/ControllerOptions/Player1List";
constexpr const char* kPlayer2ListKey = "Frontend/ControllerOptions/Player2List";
constexpr const char* kPlayer1MapKey = "Controller/DeviceMapCopy/Player1";
constexpr const char* kPlayer2MapKey = "Controller/DeviceMapCopy/Player2";
constexpr const char* kLabelPrefix = "Frontend/ControllerOptions/ControllerLabel";
constexpr const char* kSetupControllerKey = "Frontend/ControllerSetup/Controller";

constexpr const char* kButtonPrefix = "COP_Controller";
constexpr const char* kSliderEntity = "ForceFeedbackSlider";
constexpr const char* kStrengthButtonEntity = "ForceFeedbackButton";

constexpr int kControllerButtons = 4;
constexpr int kLabelledJoysticks = 2;
constexpr int kKeyboardMaps = 2;
constexpr std::int32_t kFirstUp = 11;
constexpr std::int32_t kLastDown = 9;
constexpr std::int32_t kStrengthDown = 10;
constexpr std::int32_t kSetupScreen = 38;
constexpr std::int32_t kOptionsMenuScreen = 12;
constexpr std::int32_t kButtonToController = 3;
constexpr std::size_t kListLimit = 24;
constexpr std::size_t kLabelLimit = 36;
// The slider and the strength button carry their button AI in slot 1, the controller buttons
// theirs in slot 2.
constexpr int kStrengthButtonSlot = 1;
constexpr float kShownMinimum = 0.01f;

using gaFrontendSharedNames::kLayoutNames;
constexpr int kOffGroup = 84;
constexpr int kOffVariant = 9;

using gaFrontendScreenTools::text;

int joystickCount() { return enInputDevices::instance().getJoystickCount(); }

// Gives nullptr both when no entity has the name and when the slot holds another kind of AI, so
// callers can skip absent buttons.
gaFrontendStandardButtonAI* buttonIn(const std::string& name, int slot)
{
    enEntity* entity = enEntityManager::instance().findEntity(enName(name.c_str()));
    return entity != nullptr ? dynamic_cast<gaFrontendStandardButtonAI*>(entity->getAI(slot)) : nullptr;
}

void setGlobalMap(const char* key, std::int32_t value)
{
    enBroker::instance().setInt(enName(key), value);
    enBroker::instance().setLevel(enName(key), 0);
    enBroker::instance().setOptionsFlag(enName(key), true);
}
} // namespace

gaFEScreenPCControllerOptionsAI::gaFEScreenPCControllerOptionsAI()
    : enAI(enName(kClassName)), m_strengthKey(kStrengthKey), m_strengthTextKey(kStrengthTextKey)
{
}

gaFEScreenPCControllerOptionsAI::~gaFEScreenPCControllerOptionsAI()
{
    // Before start has run, the remembered values are only the member defaults, and comparing them
    // with the broker could trigger a needless save.
    if (!m_started)
        return;
    // The exact float comparison is enough, because m_strength was read from this same entry and
    // differs only if another value was written since.
    const bool changed = enBroker::instance().getInt(enName(kPlayer1MapKey)) != m_player1Map ||
                         enBroker::instance().getInt(enName(kPlayer2MapKey)) != m_player2Map ||
                         enBroker::instance().getFloat(m_strengthKey) != m_strength;
    if (changed)
        saveOptionsFile();
}

std::unique_ptr<enAI> gaFEScreenPCControllerOptionsAI::create() const
{
    return std::make_unique<gaFEScreenPCControllerOptionsAI>();
}

std::unique_ptr<enXmlElement> gaFEScreenPCControllerOptionsAI::writeParams() const { return nullptr; }

std::string gaFEScreenPCControllerOptionsAI::displayName(int joystick, std::size_t limit)
{
    // A null name becomes an empty one. With a limit of 24, a name of 24 characters stays whole,
    // while one of 30 keeps its first 22 and gains the dots.
    const char* reported = enInputDevices::instance().getJoystick(joystick).getName();
    std::string name = reported != nullptr ? reported : "";
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (name.size() > limit)
        name = name.substr(0, limit - 2) + "...";
    return name;
}

void gaFEScreenPCControllerOptionsAI::start(enEntity&)
{
    if (!enBroker::instance().isDefined(m_strengthKey))
    {
        enBroker::instance().setFloat(m_strengthKey, 0.0f);
        enBroker::instance().setOptionsFlag(m_strengthKey, true);
    }
    m_strength = enBroker::instance().getFloat(m_strengthKey);
    m_controller = std::make_unique<gaFrontendScreenController>(kScreenId);
    if (enUIBrokerAccess::instance().getActive() == -1)
        enUIBrokerAccess::instance().setActive(1);

    // A device's position in this list is its value in the maps, so the two layouts must come
    // first, as 0 and 1, and joystick n must land on 2 + n.
    enStringList devices;
    devices.emplace_back(text(kLayoutNames, 1).c_str());
    devices.emplace_back(text(kLayoutNames, 2).c_str());
    m_deviceNames.clear();
    for (int n = 0; n < joystickCount(); ++n)
    {
        m_deviceNames.push_back(displayName(n, kListLimit));
        devices.emplace_back(m_deviceNames.back().c_str());
    }
    enBroker::instance().setStringList(enName(kPlayer2ListKey), devices);
    // This call gives the list away, so it must come after the one that still copies it.
    enBroker::instance().setStringList(enName(kPlayer1ListKey), std::move(devices));
    checkDeviceMaps();
    m_started = true;
}

void gaFEScreenPCControllerOptionsAI::checkDeviceMaps()
{
    // With one joystick the limit is 3 and the values 0 to 2 pass. A stored 3, left from a second
    // joystick that is now unplugged, fails. Both maps are then reset together, since resetting
    // one alone could give both players the same layout.
    const std::int32_t limit = joystickCount() + kKeyboardMaps;
    auto valid = [limit](const char* key)
    { return enBroker::instance().isDefined(enName(key)) && enBroker::instance().getInt(enName(key)) < limit; };
    if (!valid(kPlayer1MapKey) || !valid(kPlayer2MapKey))
    {
        setGlobalMap(kPlayer1MapKey, 0);
        setGlobalMap(kPlayer2MapKey, 1);
    }
    m_player1Map = enBroker::instance().getInt(enName(kPlayer1MapKey));
    m_player2Map = enBroker::instance().getInt(enName(kPlayer2MapKey));
}

void gaFEScreenPCControllerOptionsAI::update(enEntity&)
{
    if (!m_controller)
        return;
    if (m_firstUpdate)
    {
        writeLabels();
        m_firstUpdate = false;
    }
    m_controller->tick();
    if (m_controller->changePending())
        return;
    writeStrengthText();
    const std::int32_t result = m_controller->process(true);
    if (result >= 1 && result <= kControllerButtons)
    {
        const enName key(kSetupControllerKey);
        // Active id 1 becomes -2 and 2 becomes -1, the two keyboard layouts; 3 becomes joystick 0
        // and 4 joystick 1. The set-up screen reads this entry in its start, so it is written
        // before the change is requested.
        enBroker::instance().setInt(key, enUIBrokerAccess::instance().getActive() - kButtonToController);
        enBroker::instance().setLevel(key, 0);
        m_controller->requestChange(kSetupScreen);
    }
    else if (result == gaFrontendScreenController::kBack)
        m_controller->requestChange(kOptionsMenuScreen);
}

void gaFEScreenPCControllerOptionsAI::writeLabels()
{
    const int labels = std::min(joystickCount(), kLabelledJoysticks);
    for (int i = 0; i < labels; ++i)
        enBroker::instance().setStringText((kLabelPrefix + std::to_string(i)).c_str(), displayName(i, kLabelLimit).c_str());
    setNavigation();
}

void gaFEScreenPCControllerOptionsAI::setNavigation()
{
    // With one joystick three buttons are used: the first goes down to 2, the second to 3, the
    // third to kLastDown, and the fourth is hidden. Without joysticks only the two layouts remain.
    // The used count is also the id that the strength widgets lead up to.
    const int used = std::min(joystickCount() + kKeyboardMaps, kControllerButtons);
    for (int k = 1; k <= kControllerButtons; ++k)
    {
        gaFrontendStandardButtonAI* button = buttonIn(kButtonPrefix + std::to_string(k), 2);
        if (button == nullptr)
            continue;
        if (k > used)
        {
            button->setVisible(false);
            continue;
        }
        button->setNavigation(k == 1 ? kFirstUp : k - 1, 0, k == used ? kLastDown : k + 1, 0);
    }
    for (const char* name : {kSliderEntity, kStrengthButtonEntity})
        if (gaFrontendStandardButtonAI* button = buttonIn(name, kStrengthButtonSlot))
            button->setNavigation(used, 0, kStrengthDown, 0);
}

void gaFEScreenPCControllerOptionsAI::writeStrengthText()
{
    const float strength = enBroker::instance().getFloat(m_strengthKey);
    // A strength of 0.005 is below the minimum and shows the text instead of a percentage.
    const std::string shown = strength >= kShownMinimum
                                  ? std::to_string(gaShownNumber::percent(strength)) + "%"
                                  : text(kOffGroup, kOffVariant);
    enBroker::instance().setString(m_strengthTextKey, enName(shown.c_str()));
}
