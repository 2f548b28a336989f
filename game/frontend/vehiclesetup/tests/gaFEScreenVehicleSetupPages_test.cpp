// The car set-up pages: their texts and units, the page chooser, the fader
// highlight, leaving with or without storing, and the gearbox page's reset.

#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup2AI.h"
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup3AI.h"
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetup4AI.h"
#include "game/frontend/vehiclesetup/gaFEScreenVehicleSetupAI.h"

#include "game/frontend/setup/tests/gaFrontendSetupScreenTest.h"
#include "game/race/data/gaFrontendSettings.h"

#include <gtest/gtest.h>

// Both helpers take a value's path such as "Engine/BrakeBias": setReal writes the Float that a
// page formats, and textOf reads back the String the page wrote. A test sets its numbers first,
// then starts a page and compares the texts, with the broker as the link between the two.
class gaFEScreenVehicleSetupPagesTest : public gaFrontendSetupScreenTest
{
protected:
    void setReal(const char* value, float real)
    {
        broker.setFloat(enName((std::string("Frontend/VehicleSetup/") + value + "Real").c_str()), real);
    }
    std::string textOf(const char* value) { return stringOf((std::string("Frontend/VehicleSetup/") + value + "Text").c_str()); }
};

TEST_F(gaFEScreenVehicleSetupPagesTest, ValuesReadWithTheirUnits)
{
    // Metres shown as millimetres: 0.1234 x 1000 = 123.4 with one decimal.
    setReal("FrontSuspension/RideHeight", 0.1234f);
    setReal("FrontSuspension/SpringStiffness", 40000.0f);
    // "%.0f" rounds to the nearest whole number, so 2499.6 reads 2500.
    setReal("RearSuspension/DamperRate", 2499.6f);
    // The float nearest to 0.555 lies just above it, so two decimals give 0.56 and not 0.55.
    setReal("Engine/BrakeBias", 0.555f);
    // A bias is shown as its distance from 1: (1.25 - 1) x 100 = 25%, and the 1.0 below gives 0%.
    setReal("Engine/CentreLSDBias", 1.25f);
    setReal("Engine/RearLSDBias", 1.0f);
    setReal("Gearbox/GearRatio", 1.1f);
    // No page is stepped here, so start alone has to write the texts; the values must be in the
    // broker before it runs.
    gaFEScreenVehicleSetupAI front;
    front.start(*screen);
    gaFEScreenVehicleSetup2AI rear;
    rear.start(*screen);
    gaFEScreenVehicleSetup3AI general;
    general.start(*screen);
    gaFEScreenVehicleSetup4AI gearbox;
    gearbox.start(*screen);
    EXPECT_EQ(textOf("FrontSuspension/RideHeight"), "123.4 " + localText(7, 20));
    EXPECT_EQ(textOf("FrontSuspension/SpringStiffness"), "40000 " + localText(7, 19));
    EXPECT_EQ(textOf("RearSuspension/DamperRate"), "2500 " + localText(7, 19));
    EXPECT_EQ(textOf("Engine/BrakeBias"), "0.56");
    EXPECT_EQ(textOf("Engine/CentreLSDBias"), "25%");
    EXPECT_EQ(textOf("Engine/RearLSDBias"), "0%");
    EXPECT_EQ(textOf("Gearbox/GearRatio"), "1.10");
    for (int page = 1; page <= 4; ++page)
        EXPECT_TRUE(boolOf(("Frontend/VehicleSetup/SaveSetup" + std::to_string(page)).c_str())) << page;
}

TEST_F(gaFEScreenVehicleSetupPagesTest, ThePageChooserOpensTheNeighbours)
{
    struct Case
    {
        std::int32_t choice;
        std::int32_t target; // -1: stays
    };
    // The front page stands at entry 1 of three, so choosing 1 changes nothing and asks for no
    // scene, while 0 and 2 open its neighbours. Scene 47 is also the one the reset test expects
    // for the gearbox page.
    for (const Case& c : {Case{0, 47}, Case{1, -1}, Case{2, 40}})
    {
        SCOPED_TRACE(c.choice);
        gaFEScreenVehicleSetupAI front;
        open(front);
        EXPECT_EQ(intOf("Frontend/VehicleSetup/FrontSuspension/Screen"), 1);
        EXPECT_EQ(broker.getStringList(enName("Frontend/VehicleSetup/FrontSuspension/ScreenList"))->size(), 3u);
        broker.setInt(enName("Frontend/VehicleSetup/FrontSuspension/Screen"), c.choice);
        step(front, Controller::kEventNone);
        EXPECT_EQ(front.isLeaving(), c.target >= 0);
        EXPECT_EQ(changeOf(front), c.target < 0 ? std::string() : sceneOf(c.target));
    }
    gaFEScreenVehicleSetup4AI gearbox;
    open(gearbox);
    EXPECT_EQ(intOf("Frontend/VehicleSetup/Gearbox/Screen"), 0);
    // The gearbox starts at entry 0, so here 1 is already a change.
    broker.setInt(enName("Frontend/VehicleSetup/Gearbox/Screen"), 1);
    step(gearbox, Controller::kEventNone);
    EXPECT_EQ(changeOf(gearbox), sceneOf(7));
}

TEST_F(gaFEScreenVehicleSetupPagesTest, TheActiveControlLightsItsFaderAndDescription)
{
    gaFEScreenVehicleSetup3AI general;
    open(general);
    // The page answers to the active control in its step, so a step must follow each setActive
    // before the flags are read.
    enUIBrokerAccess::instance().setActive(4);
    step(general, Controller::kEventNone);
    EXPECT_TRUE(boolOf("Frontend/VehicleSetup/FrontLSDFader"));
    EXPECT_FALSE(boolOf("Frontend/VehicleSetup/BrakeBiasFader"));
    EXPECT_EQ(stringOf("Frontend/VehicleSetup3/DescriptionText1"), localText(7, 47));
    EXPECT_EQ(stringOf("Frontend/VehicleSetup3/DescriptionText2"), localText(7, 48));
    EXPECT_EQ(intOf("Frontend/VehicleSetup/LeftArrow"), 1);
    EXPECT_EQ(intOf("Frontend/VehicleSetup/RightArrow"), 0);
    // Moving to control 1 must undo what control 4 left in the broker, the lit fader as well as
    // the description.
    enUIBrokerAccess::instance().setActive(1);
    step(general, Controller::kEventNone);
    EXPECT_FALSE(boolOf("Frontend/VehicleSetup/FrontLSDFader"));
    EXPECT_EQ(stringOf("Frontend/VehicleSetup3/DescriptionText1"), "");
}

TEST_F(gaFEScreenVehicleSetupPagesTest, SelectOnAnyControlAsksForTheSetUpAndLeavesToTheCaller)
{
    struct Case
    {
        bool split, quick;
        std::int32_t target;
    };
    // Moves on with each case, so the four cases select on controls 1, 2, 3 and 4 in turn; the
    // remainder by 5 keeps the number within 1 to 5.
    std::int32_t control = 1;
    // The scene to return to depends on both settings together, so all four combinations are
    // tried.
    for (const Case& c : {Case{true, true, 23}, Case{true, false, 53}, Case{false, true, 27}, Case{false, false, 36}})
    {
        SCOPED_TRACE(c.target);
        gaFrontendSettings::instance().setSplitScreen(c.split);
        gaFrontendSettings::instance().setInQuickRaceMode(c.quick);
        // Cleared in each round, because the round before leaves it true and would hide a select
        // that asks for nothing.
        broker.setBool(enName("Frontend/VehicleSetup/SaveSetup"), false);
        gaFEScreenVehicleSetup2AI rear;
        open(rear);
        selectOn(rear, control);
        control = control % 5 + 1;
        EXPECT_TRUE(boolOf("Frontend/VehicleSetup/SaveSetup"));
        EXPECT_TRUE(rear.isLeaving());
        EXPECT_EQ(changeOf(rear), sceneOf(c.target));
    }
}

TEST_F(gaFEScreenVehicleSetupPagesTest, BackLeavesWithoutStoringButNotPastTheGearboxPopup)
{
    gaFEScreenVehicleSetupAI front;
    open(front);
    step(front, Controller::kEventBack);
    EXPECT_FALSE(boolOf("Frontend/VehicleSetup/SaveSetup"));
    // Scene 36 is the caller that the select test reaches with neither split screen nor quick race
    // set.
    EXPECT_EQ(changeOf(front), sceneOf(36));

    gaFEScreenVehicleSetup4AI gearbox;
    open(gearbox);
    // The flag is set by hand, without a real popup: while it is true Back must not leave the
    // page, and once it is false the same press does.
    broker.setBool(enName("Frontend/VehicleSetup/SurePopup"), true);
    step(gearbox, Controller::kEventBack);
    EXPECT_FALSE(gearbox.isLeaving());
    EXPECT_EQ(changeOf(gearbox), "");
    broker.setBool(enName("Frontend/VehicleSetup/SurePopup"), false);
    step(gearbox, Controller::kEventBack);
    EXPECT_EQ(changeOf(gearbox), sceneOf(36));
}

TEST_F(gaFEScreenVehicleSetupPagesTest, TheGearboxPageStartsItsListsAndArrows)
{
    // Set before the page opens, since the gear arrows follow from it: type 1 is the last of two
    // entries, so only the left arrow is on.
    broker.setInt(enName("Frontend/VehicleSetup/Gearbox/GearType"), 1);
    gaFEScreenVehicleSetup4AI gearbox;
    open(gearbox);
    EXPECT_EQ(broker.getStringList(enName("Frontend/VehicleSetup/Gearbox/GearTypeList"))->size(), 2u);
    EXPECT_EQ(intOf("Frontend/VehicleSetup/SureIndex"), 1);
    EXPECT_EQ(intOf("Frontend/VehicleSetup/GearLeftArrow"), 1);
    EXPECT_EQ(intOf("Frontend/VehicleSetup/GearRightArrow"), 0);
    EXPECT_EQ(intOf("Frontend/VehicleSetup/LeftArrow"), 0);
    EXPECT_EQ(intOf("Frontend/VehicleSetup/RightArrow"), 1);
    enUIBrokerAccess::instance().setActive(2);
    step(gearbox, Controller::kEventNone);
    EXPECT_TRUE(boolOf("Frontend/VehicleSetup/GearRatioFader"));
    EXPECT_EQ(stringOf("Frontend/VehicleSetup4/DescriptionText1"), localText(7, 49));
}

// The popup first, as the page's own layout reads, or behind a caption.
class gaFEScreenVehicleSetupPopupSlotTest : public gaFEScreenVehicleSetupPagesTest,
                                           public ::testing::WithParamInterface<int>
{
};

INSTANTIATE_TEST_SUITE_P(EitherLayout, gaFEScreenVehicleSetupPopupSlotTest, ::testing::Values(0, 1));

TEST_P(gaFEScreenVehicleSetupPopupSlotTest, ResetOnYesClearsTheOverridesSavesAndReopensTheGearbox)
{
    gaFrontendSettings::instance().setInQuickRaceMode(true);
    gaFEScreenVehicleSetup4AI gearbox;
    open(gearbox);
    // The parameter is the popup's slot, so the page has to find the popup at either place and not
    // rely on it being first.
    gaFrontendPopupAI* popup =
        makeSurePopup("Frontend/VehicleSetup/SureList", "Frontend/VehicleSetup/SureIndex", 4, GetParam());
    selectOn(gearbox, 4);
    EXPECT_EQ(changeOf(gearbox), "") << "the popup is closed";
    openPopup(*popup, 4);
    ASSERT_TRUE(popup->isOpen());
    // The page starts SureIndex at 1, so the answer has to be moved to 0, which is Yes, before the
    // select.
    broker.setInt(enName("Frontend/VehicleSetup/SureIndex"), 0);
    // Drops the saves counted so far, so that the count below comes from the reset alone.
    takeSaves();
    selectOn(gearbox, 4);
    EXPECT_GE(takeSaves(), 1u);
    EXPECT_TRUE(broker.isDefined(enName("Frontend/VehicleSetup/Gearbox/GearRatio"))) << "the pages are filled again";
    EXPECT_EQ(changeOf(gearbox), sceneOf(47));
}
