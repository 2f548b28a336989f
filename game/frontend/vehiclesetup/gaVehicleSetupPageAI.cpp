/*
 * Runs a car set-up page from a Page table that the derived class supplies. start() builds the
 * screen controller and fills the broker; each update then follows the chooser, rewrites the
 * texts, lights the active fader and acts on the controller's result. The hooks writeTexts(),
 * startLists(), startMore(), act(), followChooser() and highlight() let a page vary those steps.
 * Broker values carry the state shown on screen, and m_leaving stops the work once an exit is
 * chosen.
 */
#include "game/frontend/vehiclesetup/gaVehicleSetupPageAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/data/gaFrontendSettings.h"

#include <string>

namespace
{
using namespace gaFrontendScreenTools;
using Controller = gaFrontendScreenController;

constexpr const char* kListSuffix = "List";
constexpr const char* kVehicleSetupPageLeftArrowKey = "Frontend/VehicleSetup/LeftArrow";
constexpr const char* kVehicleSetupPageRightArrowKey = "Frontend/VehicleSetup/RightArrow";
using gaFrontendSharedNames::kSaveSetupKey;
using gaFrontendSharedNames::kSetupTexts;
using gaFrontendSharedNames::kFirstControl;
constexpr std::int32_t kVehicleSetupPageLastSavingControl = 5;

using gaFrontendScreenIds::kQuickRaceScreen;
using gaFrontendScreenIds::kQuickRace2Screen;
using gaFrontendScreenIds::kRaceDetailsScreen;
using gaFrontendScreenIds::kRaceDetails2Screen;
} // namespace

// Keeps a reference, not a copy, so the table must outlive the behaviour; the four pages pass
// constants at namespace scope.
gaVehicleSetupPageAI::gaVehicleSetupPageAI(const char* className, const Page& page)
    : enAI(enName(className)), m_page(page)
{
}

// Defined here because the header only declares the controller's class, and the unique_ptr needs
// the full type to delete it.
gaVehicleSetupPageAI::~gaVehicleSetupPageAI() = default;

std::vector<gaVehicleSetupPageAI::Control> gaVehicleSetupPageAI::suspensionControls()
{
    // The description numbers go up in twos, as each control uses its number and the next: control
    // 3 shows 39 and 40.
    return {{2, "Frontend/VehicleSetup/SpringStiffnessFader", 37},
            {3, "Frontend/VehicleSetup/DamperRateFader", 39},
            {4, "Frontend/VehicleSetup/RideHeightFader", 41},
            {5, "Frontend/VehicleSetup/AntiRollStiffnessFader", 43}};
}

void gaVehicleSetupPageAI::start(enEntity&)
{
    m_controller = std::make_unique<Controller>(m_page.screen);
    // Done before refresh(), which picks the description lines by the active control.
    if (!m_page.activeOnlyWhenUnset || enUIBrokerAccess::instance().getActive() == Controller::kNothing)
        m_controller->setActiveControl(kFirstControl);
    enStringList titles;
    for (std::int32_t title : m_page.titles)
        titles.emplace_back(text(kSetupTexts, title).c_str());
    // The chooser's titles go under its own key plus the suffix, such as
    // "Frontend/VehicleSetup/General/ScreenList".
    const std::string listKey = std::string(m_page.chooserKey) + kListSuffix;
    enBroker::instance().setStringList(enName(listKey.c_str()), std::move(titles));
    // Must be a value without a neighbour entry, or the first update would leave the page at once.
    setInt(m_page.chooserKey, m_page.initialChoice);
    startLists();
    refresh();
    setBool(m_page.visitedKey, true);
    startMore();
}

void gaVehicleSetupPageAI::update(enEntity&)
{
    if (!m_controller)
        return;
    // Ticked before the check below, so the controller keeps running while a change is pending or
    // the page is leaving.
    m_controller->tick();
    if (m_controller->changePending() || m_leaving)
        return;
    followChooser();
    refresh();
    highlight();
    act(m_controller->process(true));
}

void gaVehicleSetupPageAI::followChooser()
{
    const std::int32_t choice = getInt(m_page.chooserKey);
    for (const Neighbour& neighbour : m_page.neighbours)
        if (neighbour.choice == choice)
        {
            m_controller->requestChange(neighbour.screen);
            m_leaving = true;
        }
}

void gaVehicleSetupPageAI::highlight()
{
    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    for (const Control& control : m_page.controls)
        setFaderHighlight(control.id, active == control.id);
}

void gaVehicleSetupPageAI::act(std::int32_t result)
{
    // Selecting any control up to 5 saves and leaves; back leaves without raising the save flag.
    if (result >= kFirstControl && result <= kVehicleSetupPageLastSavingControl)
        leaveSaving();
    else if (result == Controller::kBack)
    {
        leave();
        m_leaving = true;
    }
}

void gaVehicleSetupPageAI::leaveSaving()
{
    setBool(kSaveSetupKey, true);
    leave();
    m_leaving = true;
}

void gaVehicleSetupPageAI::refresh()
{
    writeTexts();
    setInt(kVehicleSetupPageLeftArrowKey, m_page.leftArrow ? 1 : 0);
    setInt(kVehicleSetupPageRightArrowKey, m_page.rightArrow ? 1 : 0);
    const std::int32_t active = enUIBrokerAccess::instance().getActive();
    std::string line1;
    std::string line2;
    // If no control in the table is active, both lines stay empty, which clears the text of the
    // last one.
    for (const Control& control : m_page.controls)
        if (control.id == active)
        {
            line1 = text(kSetupTexts, control.description);
            line2 = text(kSetupTexts, control.description + 1);
        }
    setText(m_page.description1Key, line1);
    setText(m_page.description2Key, line2);
}

void gaVehicleSetupPageAI::leave()
{
    // Two choices give four targets: quick-race mode picks the pair, split screen the member.
    // Callers set m_leaving themselves.
    const bool quick = gaFrontendSettings::instance().getInQuickRaceMode();
    const std::int32_t split = quick ? kQuickRace2Screen : kRaceDetails2Screen;
    const std::int32_t single = quick ? kQuickRaceScreen : kRaceDetailsScreen;
    m_controller->requestChange(bySplitScreen(split, single));
}

void gaVehicleSetupPageAI::setFaderHighlight(std::int32_t control, bool on)
{
    // highlight() calls this for each control with true or false, so the fader that was lit before
    // is switched off too.
    for (const Control& entry : m_page.controls)
        if (entry.id == control)
            setBool(entry.faderKey, on);
}
