// Every family of the frontend's scenes as the demo data writes them: each
// 2D egg is drawn on the screen and shows a picture, a caption or a label in
// a font the game has, every text it names is in the tables, each menu
// screen has its backdrop and caption, and the texts the screens write for
// their scenes are all found in the tables.

#include "behaviours/ui/enUISliderAI.h"
#include "behaviours/ui/enUITileBox.h"
#include "core/broker/enParamNode.h"
#include "core/broker/enXmlData.h"
#include "framework/app/enPrototypeMakers.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/afterrace/gaAfterRaceScenes.h"
#include "game/frontend/frontendPrototypes.h"
#include "game/frontend/network/gaNetworkScenes.h"
#include "game/frontend/scene/gaFrontendGameSelectScenes.h"
#include "game/frontend/scene/gaFrontendMenuScenes.h"
#include "game/frontend/scene/gaFrontendOptionScenes.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/frontend/scene/gaFrontendSetupScenes.h"
#include "game/frontend/scene/tests/gaFrontendSceneFonts.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using gaSceneWriter = std::function<void(enEggList&)>;

// One scene to be checked: a label for failure messages and a function that writes its eggs into
// any list it is given. Tests can therefore build every scene the same way without knowing which
// class it comes from.
struct gaNamedScene
{
    std::string name;
    gaSceneWriter write;
    std::int32_t screen; // -1: not a screen of the screen table
    bool menuFamily = false; // a screen of the families that share the menus' helpers
};

// Family needs two static members, screens() and addScreen(list, screen). Each writer captures its
// screen number by value, because it is called long after the loop has ended. The label joins
// both, as in "options 38".
template <class Family>
void addFamily(std::vector<gaNamedScene>& scenes, const char* family)
{
    for (const std::int32_t screen : Family::screens())
        scenes.push_back({std::string(family) + " " + std::to_string(screen),
                          [screen](enEggList& list) { Family::addScreen(list, screen); }, screen, true});
}

// The single scenes are listed by hand and the four families add their own screens, so a screen
// added to a family is covered by the tests here without a change.
std::vector<gaNamedScene> everyScene()
{
    // Rows without a fourth value keep menuFamily false and are skipped by the tests meant for
    // menu screens. Of the hand-written rows only the replay theatre sets it.
    std::vector<gaNamedScene> scenes{{"title", gaFrontendMenuScenes::addTitleEggs, 0},
                                     {"main menu", gaFrontendMenuScenes::addMainMenuEggs, 1},
                                     {"credits", gaFrontendMenuScenes::addCreditsEggs, 4},
                                     {"demo end", gaFrontendMenuScenes::addDemoEndEggs, 33},
                                     {"race results", gaAfterRaceScenes::addRaceResults, 11},
                                     {"race retry", gaAfterRaceScenes::addRaceRetry, 25},
                                     {"replay theatre", gaAfterRaceScenes::addReplayTheatre, 5, true},
                                     {"trophy", gaAfterRaceScenes::addTrophy, 43}};
    addFamily<gaFrontendSetupScenes>(scenes, "set-up");
    addFamily<gaFrontendGameSelectScenes>(scenes, "game select");
    addFamily<gaFrontendOptionScenes>(scenes, "options");
    addFamily<gaNetworkScenes>(scenes, "network");
    return scenes;
}

// The menu screens with a backdrop and a caption.
bool hasBackdrop(const gaNamedScene& scene)
{
    constexpr std::int32_t kNameEntry = 3; // the letter wheel fills the screen itself
    return scene.menuFamily && scene.screen != kNameEntry;
}

// Every String and StringList entry of the broker holding the unknown-text placeholder.
std::vector<std::string> unknownTexts()
{
    // Returns the names of the entries, not a count, so a failing comparison prints which texts
    // are missing. An entry of type StringList appears once for each bad line, so its name can be
    // repeated.
    std::vector<std::string> found;
    const enBroker& broker = enBroker::instance();
    // Walks the broker by id; ids without an entry give null and are passed over.
    for (int id = 0; id < broker.getEntryCount(); ++id)
    {
        const enXmlData* entry = broker.findEntry(id);
        if (entry == nullptr)
            continue;
        if (entry->getType() == enXmlData::kString)
        {
            const char* text = entry->getString().getText();
            // Searches for the placeholder anywhere in the text, so a missing word built into a
            // longer line is caught as well. A null text counts as no text, not as an unknown one.
            if (text != nullptr && std::string(text).find(gaLocal::kUnknown) != std::string::npos)
                found.push_back(enName::fromId(id).getText());
        }
        else if (entry->getType() == enXmlData::kStringList && entry->getStringList() != nullptr)
        {
            for (const enString& line : *entry->getStringList())
                if (line.getText() != nullptr && std::string(line.getText()).find(gaLocal::kUnknown) != std::string::npos)
                    found.push_back(enName::fromId(id).getText());
        }
    }
    return found;
}
} // namespace

class gaFrontendSceneDrawingTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        installFrontendPrototypes();
    }
};

// The scenes are only written, not hatched: all that decides whether a widget is drawn can be read
// from its egg.
TEST_F(gaFrontendSceneDrawingTest, EveryWidgetOfEverySceneIsDrawnOnTheScreenWithWhatItShows)
{
    for (const gaNamedScene& scene : everyScene())
    {
        SCOPED_TRACE(scene.name);
        enEggList list;
        scene.write(list);
        expectDrawnInFontsThatExist(list);
        // A popup's panel lies under its open rows, which are drawn at the default priority.
        for (const std::unique_ptr<enEgg>& egg : list.getEggs())
        {
            const std::string name = egg->name.getText();
            // The length test comes first because the subtraction is unsigned: a name shorter than
            // five letters would wrap to a huge offset and compare would throw. For "ResTiles" the
            // comparison starts at 8 - 5 = 3. A higher draw priority is drawn earlier and so lies
            // underneath.
            if (name.size() > 5 && name.compare(name.size() - 5, 5, "Tiles") == 0)
                EXPECT_GT(egg->drawPriority, enEgg::kDefaultPriority) << name;
        }
    }
}

TEST_F(gaFrontendSceneDrawingTest, EveryMenuScreenHasItsBackdropAndACaptionOfItsOwn)
{
    // Counts the screens really checked. Without the bound at the end, a filter that let nothing
    // through would pass the test.
    int menus = 0;
    for (const gaNamedScene& scene : everyScene())
    {
        if (!hasBackdrop(scene))
            continue;
        SCOPED_TRACE(scene.name);
        enEggList list;
        scene.write(list);
        const enEgg* backdrop = list.findEgg("Backdrop");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_NE(backdrop->imageBank2d, enName());
        // The first matrix element is the horizontal scale, so more than 1 means the picture is
        // drawn wider than its own size.
        EXPECT_GT(backdrop->matrix2d.m[0][0], 1.0f) << "stretched over the screen";
        EXPECT_GT(backdrop->drawPriority, enEgg::kDefaultPriority) << "drawn before the widgets";
        constexpr std::int32_t kLobby = 34; // titled by the host's or the client's title
        if (scene.screen != kLobby)
            EXPECT_NE(list.findEgg("Caption"), nullptr);
        ++menus;
    }
    EXPECT_GT(menus, 30);
}

// A knob alone does not show a slider's range: each runs on a track, drawn
// before it, from its lowest place to its highest place's far edge, through
// its middle.
TEST_F(gaFrontendSceneDrawingTest, EverySliderRunsOnATrackAcrossItsKnobsWholeTravel)
{
    using namespace gaFrontendSceneEggs;
    int sliders = 0;
    for (const gaNamedScene& scene : everyScene())
    {
        enEggList list;
        scene.write(list);
        for (const std::unique_ptr<enEgg>& knob : list.getEggs())
        {
            // Sliders are recognised by the behaviour in slot 0, not by name, so one added to any
            // scene must bring its track along.
            if (knob->slots[0].name != enName(enUISliderAI::kClassName))
                continue;
            const std::string name = knob->name.getText();
            SCOPED_TRACE(scene.name + ", " + name);
            ++sliders;
            // The knob's travel is only in the behaviour's parameters; the egg's matrix does not
            // hold it.
            const enParamNode params(knob->slots[0].getParams());
            std::int32_t minCoord = -1, maxCoord = -1;
            params.getInt("Min Coord", minCoord);
            params.getInt("Max Coord", maxCoord);
            // Knob and track are paired by name alone: MusicSlider needs a MusicSliderTrack in the
            // same list.
            const enEgg* track = list.findEgg((name + "Track").c_str());
            ASSERT_NE(track, nullptr);
            EXPECT_EQ(track->imageBank2d, enName(kSliderTrackBank));
            EXPECT_GT(track->drawPriority, knob->drawPriority) << "drawn before the knob";
            ASSERT_EQ(track->slots[0].name, enName(enUITileBox::kClassName));
            const enParamNode box(track->slots[0].getParams());
            std::int32_t tiles = 0, rows = 0;
            box.getInt("Width", tiles);
            box.getInt("Height", rows);
            EXPECT_EQ(rows, 1);
            EXPECT_FLOAT_EQ(track->matrix2d.m[3][0], static_cast<float>(minCoord)) << "starts at the knob's lowest place";
            // The two bounds together allow just one tile count, the smallest that covers the
            // travel plus the knob's side. With made-up figures: a travel of 200, a knob of 32 and
            // tiles of 16 need 232, so 15 tiles (240) pass, while 14 (224) fall short and 16 (256)
            // run over.
            const std::int32_t reach = tiles * kSliderTrackTileWidth;
            EXPECT_GE(reach, maxCoord - minCoord + kSliderKnobSide) << "reaches the knob's highest place's far edge";
            EXPECT_LT(reach, maxCoord - minCoord + kSliderKnobSide + kSliderTrackTileWidth) << "and ends there";
            // Both positions are corners and the two pictures may differ in height, so half of
            // each height is added before they are compared.
            EXPECT_FLOAT_EQ(track->matrix2d.m[3][1] + kSliderTrackTileHeight / 2.0f,
                            knob->matrix2d.m[3][1] + kSliderKnobSide / 2.0f)
                << "through the knob's middle";
        }
    }
    // Guards against the loop finding no slider and passing without a check.
    EXPECT_GE(sliders, 4) << "the three volumes and the force feedback at least";
}

// The screens after a race title themselves from the broker, on the menus' backdrop.
TEST_F(gaFrontendSceneDrawingTest, TheScreensAfterARaceStandOnTheMenusBackdrop)
{
    // These three scenes are not marked as menu family, so the general backdrop test skips them.
    // Only the backdrop is asked for here, as their titles do not come from a Caption egg.
    for (const auto& [name, write] : {std::pair{"race results", &gaAfterRaceScenes::addRaceResults},
                                      std::pair{"race retry", &gaAfterRaceScenes::addRaceRetry},
                                      std::pair{"trophy", &gaAfterRaceScenes::addTrophy}})
    {
        SCOPED_TRACE(name);
        enEggList list;
        write(list);
        const enEgg* backdrop = list.findEgg("Backdrop");
        ASSERT_NE(backdrop, nullptr);
        EXPECT_NE(backdrop->imageBank2d, enName());
        EXPECT_GT(backdrop->drawPriority, enEgg::kDefaultPriority) << "drawn before the widgets";
    }
}

TEST_F(gaFrontendSceneDrawingTest, AnEggAskedToShowNothingIsStillDrawnOnTheScreenIfShown)
{
    enEggList list;
    gaFrontendSceneEggs::addHiddenEgg(list, "Panel", gaFrontendSceneEggs::kButtonTickPriority);
    const enEgg& egg = *list.findEgg("Panel");
    // Two separate flags: hidden clears only the visible one. The 2D drawing flag must stay set,
    // so that making the widget visible later is enough to put it on the screen.
    EXPECT_EQ(egg.flags2d & enEgg::kVisible, 0);
    EXPECT_NE(egg.flags2d & enEgg::kDraw2d, 0);
    expectDrawnInFontsThatExist(list);
}

// Tests the checking helper itself by giving it a list with known mistakes; a helper that reported
// nothing would make the tests above pass on any scene.
TEST_F(gaFrontendSceneDrawingTest, TheShowingChecksCatchAWidgetThatShowsNothingOrAMissingText)
{
    enEggList list;
    enEgg& bare = *enEgg::constructInList(list);
    bare.name = enName("Bare");
    bare.use2d = 1; // drawn in the 3D world, showing nothing
    gaFrontendSceneEggs::addText(list, "Missing", {91, 8}, 0.0f, 0.0f);
    // Declared outside the block because the result array is gone at its end. The block also ends
    // the interception: inside it, a failure of the final expectation would be swallowed like the
    // others.
    int failures = 0;
    {
        ::testing::TestPartResultArray results;
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        expectDrawnInFontsThatExist(list);
        failures = results.size();
    }
    // Three of the four failures belong to the bare egg and one to the text, so a check that is
    // dropped or reports twice changes the sum.
    EXPECT_EQ(failures, 4) << "never drawn, depth-tested, shows nothing, and text 91/8 is not in the tables";
}

// Runs each menu screen's behaviour by itself on a made entity, without hatching its widgets, and
// then looks through the broker for what it wrote.
TEST_F(gaFrontendSceneDrawingTest, EveryTextTheScreensWriteForTheirScenesIsInTheTables)
{
    for (const gaNamedScene& scene : everyScene())
    {
        if (!scene.menuFamily)
            continue;
        SCOPED_TRACE(scene.name);
        enEggList list;
        scene.write(list);
        const enEgg* screenEgg = list.findEgg("Screen");
        // A scene without a Screen egg has no behaviour to run, so there is nothing to examine.
        if (screenEgg == nullptr)
            continue;
        // The previous screen must be gone first, or its entity would still be in the world under
        // the same name.
        clearWorld();
        enEntity* entity = makeScreenEntity("Screen");
        // The behaviour is made from the class name in the egg's slot, so a name the frontend
        // library cannot make fails here too.
        std::unique_ptr<enAI> made =
            enPrototypeMakers::instance().makeBehaviour({screenEgg->slots[0].name.getText(), enLibrary::frontend});
        ASSERT_NE(made, nullptr);
        // Parameters are read before start, so the screen starts with the values its scene gives
        // it.
        if (const enXmlElement* params = screenEgg->slots[0].getParams())
            made->readParams(entity, *params);
        // The plain pointer is taken before the move; afterwards the entity owns the behaviour and
        // made is empty.
        enAI* screen = made.get();
        entity->setAI(0, std::move(made));
        screen->start(*entity);
        // A few updates follow start, so texts written only once the screen is running are
        // included in the search.
        for (int step = 0; step < 3; ++step)
            screen->update(*entity);
        EXPECT_EQ(unknownTexts(), std::vector<std::string>{});
    }
    // Takes the last screen's entity away too, as the loop clears only before each case.
    clearWorld();
}
