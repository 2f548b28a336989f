// The world reset: its steps in order, the engine's and the game's
// behaviour prototypes in their orders from the libraries that own them,
// the parameter sets, and the classes not built yet, reported once a run.

#include "framework/scene/enWorldReset.h"

#include "core/services/enFader.h"
#include "core/sim/enTickCounterList.h"
#include "framework/scene/gaManager.h"
#include "framework/scene/tests/enGameFileTestTools.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
using Names = std::vector<std::string>;

// The engine behaviours, in registration order.
const Names kEngineBehaviours = {
    "aiCameraZoom", "aiCameraGeometryIntersector", "aiCameraAccelerator", "aiTestCamera", "aiStaticCamera",
    "aiFixedCamera", "aiFollowCamera", "aiRotateCamera", "aiHarloCamera", "aiOrbitCamera", "aiTrackLineCamera",
    "aiMarkerListCamera", "aiFlyByCamera", "aiPlace2d", "aiShadowBoot", "aiTrackBoot", "aiSuicide", "aiRotator",
    "aiSky", "aiBasic2DCursor", "aiBasicItemController", "aiBounce", "aiCircle", "aiEn2dTestController",
    "aiEn2dTextHatcher", "aiEn2dController", "aiFaceDirectionOfTravel", "aiFollowMarkerList", "aiFollowMatrix",
    "aiKillEntityGroup", "aiSnapToFloor", "aiSpawnParticle", "enUIFormattedTextAI", "enUITextButtonAI",
    "enUIBrowser", "enUISelectable", "enUIController", "enUIGradientBoxAI", "enUILoadScene",
    "enUIPCDualShockInputs", "enUIPCKeyboardInputs", "enUIText", "enUITileBox", "enUIValue", "enUIValue2d",
    "enUIValue3d", "enUIMultiImageAI", "enUISliderAI"};

// The game's behaviours by the library that owns them, each in its own order.
const std::map<enLibrary, Names>& gameBehavioursByLibrary()
{
    // Each library's names stand in the order in which that library's classes are registered,
    // though other libraries' names may come in between. aiHarloCamera is here as well as among
    // the engine behaviours and is registered in both blocks.
    static const std::map<enLibrary, Names> groups = {
        {enLibrary::framework, {"quick restarter", "gaKorlanBootAI", "AISimulateeTransform", "enAiSoundSource"}},
        {enLibrary::collision,
         {"gaBSPVerifier", "gaBSPVerifierOutputSwitcher", "gaBSPTopologyTester", "gaBSPIntersectionTester",
          "gaBoundaryFacePollutantTester", "gaBSPNoDrawFaceTester"}},
        {enLibrary::physics,
         {"gaDefaultParamBrokerRegistration", "gaDefaultTyreParamBrokerRegistration", "gaPhysicsManager"}},
        {enLibrary::media,
         {"gaAiSoundManager", "gaAiWaterfallSound", "gaAiRiverSound", "gaAiValleySound", "gaAiBirdSound",
          "gaAiTunnelSound", "EditControllerenAiSoundSource"}},
        {enLibrary::behaviours, {"aiWheelCam", "aiHarloCamera"}},
        {enLibrary::race,
         {"gaPhysicsImpact", "gaRaceStarterAI", "gaRaceLineAI", "gaRaceSplitTimeAI", "gaRaceTimerAI",
          "gaRaceFinishAreaAI", "gaRaceFinishAI", "gaRacePaceNoteAI", "gaRaceStartCountdownAI", "gaHudAiGameTimer",
          "gaHudTimeDiffsAi", "gaHudRankAi", "gaHudAiGearCounter", "gaHudAiPaceNotes", "gaHudAiSpeedCounter",
          "gaHudAiSpeedText", "gaHudAiSpeedDial", "gaHudAiSpeedNeedle", "gaHudAIGPSOrientedEntity",
          "gaHudAiGPSNeedle", "gaHudAiWrongWay", "gaHudAiOffCourse", "gaHudResetAi", "gaHudFailedAi",
          "gaHudContinueAi", "gaHudAiSplitTime", "gaHudAiRecordTime", "gaHudAiCheckPoint", "gaHudAiRaceProgressBar",
          "gaHudAiRaceProgress", "gaHudAiRaceComplete", "gaHudLoader", "gaHudAiCarDamage", "gaAiCloudScroller",
          "gaAiCloudSetUp", "gaCameraManagerAI", "gaBootAICar", "gaVehicleParticleAI", "gaGameController",
          "gaLateralStiffnessGrapher", "gaGeneralGrapher", "gaJoySteerResponseGrapher",
          "gaRacePostFirstSplitTimeAI", "EditControllergaRacePaceNoteAI", "EditControllergaRaceSplitTimeAI",
          "EditControllergaRacePostFirstSplitTimeAI", "gaAiHayBale", "gaVehicleResetManager", "gaAttractModeAI",
          "gaTestSwitchesAi", "gaTestTexturesAi"}},
        {enLibrary::drivers, {"gaVehicleAiSimple", "gaIContAIManager", "gaFlowAiSimple"}},
        {enLibrary::frontend,
         {"gaFrontendCarSpinnerAI", "gaFrontendAI", "gaFrontendBackgroundFaderAI", "gaFrontendStandardButtonAI",
          "gaFrontendXYButtonAI", "gaFrontendPositionerAI", "gaFrontendCarMoverAI", "gaFrontendArrowAI",
          "gaFrontendMultistateAI", "gaFrontendPopupAI", "gaFrontendPauseMenuAI", "gaFrontendPulserAI",
          "gaFrontendTitleAI", "gaFrontendEnabledButtonAI", "gaFrontendButtonUnlockerAI", "gaFrontendDisablerAI",
          "gaFrontendCupSpinnerAI", "gaFEScreenTitleScreenAI", "gaFEScreenMainMenuAI", "gaFEScreenGameSelectAI",
          "gaFEScreenOptionsAI", "gaFEScreenCreditsAI", "gaFEScreenNameAI", "gaFEScreenGraphicsOptionsAI",
          "gaFEScreenPCControllerOptionsAI", "gaFEScreenPCControllerSetupAI", "gaFEScreenPCGraphicsCardSetupAI",
          "gaFEScreenVehicleSelectAI", "gaFEScreenRaceSelectAI", "gaFEScreenCupSelectAI",
          "gaFEScreenInternetOptionsAI", "gaFEScreenLANOptionsAI", "gaFEScreenMultiplayerSelectAI",
          "gaFEScreenNetworkGamesAI", "gaFEScreenNetworkWaitAI", "gaFEScreenNetworkHostAI",
          "gaFEScreenNetworkOptionsAI", "gaFEScreenPS2ControllerOptionsAI", "gaFEScreenRaceResultsAI",
          "gaFEScreenLoadingAI", "gaFEScreenRaceRetryAI", "gaFEScreenQuickModeSelectAI", "gaFEScreenQuickRaceAI",
          "gaFEScreenKorlanStartAI", "gaFEScreenKorlanLevelAI", "gaFEScreenCountryDetailsAI",
          "gaFEScreenRaceDetailsAI", "gaFEScreenDemoEndAI", "gaFEScreenAudioOptionsAI", "gaFEScreenVehicleSetupAI",
          "gaFEScreenVehicleSetup2AI", "gaFEScreenVehicleSetup3AI", "gaFEScreenVehicleSetup4AI",
          "gaFEScreenLanguageAI", "gaFEScreenProgressAI", "gaFEScreenProgress2AI", "gaFEScreenProgress3AI",
          "gaFEScreenProgress4AI", "gaFEScreenChallengeAI", "gaFEScreenGameOptionsAI", "gaFEScreenGraphicsMainAI",
          "gaFEScreenTrophyAI", "gaFEScreenReplayTheatreAI", "gaFrontend2DFaderAI",
          "gaFrontendImageStreamManagerAI", "gaFEEffectsMain"}},
        {enLibrary::network,
         {"gaAiNetworkManager", "gaAiInternet", "gaConnectionIconAi", "gaNetworkConsole", "gaAiMultiPlayerManager"}},
    };
    return groups;
}

const Names& group(enLibrary library)
{
    // Throws for a library that has no entry instead of quietly giving an empty group.
    return gameBehavioursByLibrary().at(library);
}

// The registration order, built by its rule from the groups.
Names expectedGameOrder()
{
    // The groups do not simply follow one another. Some go in whole, others are cut into ranges,
    // and single names are set between them, so a class added to a group may also need a place
    // here.
    Names order;
    // Adds the half-open range from "from" up to but not including "to". That is why ranges ending
    // at a named class below add 1 to its index.
    auto add = [&order](const Names& names, std::size_t from, std::size_t to) {
        order.insert(order.end(), names.begin() + std::ptrdiff_t(from), names.begin() + std::ptrdiff_t(to));
    };
    auto addName = [&order](const char* name) { order.emplace_back(name); };
    const Names& race = group(enLibrary::race);
    // Gives the index of a name in the race group. A name that is not there gives the group's
    // size, and adding 1 to that would run past the end, so only names from the group may be
    // passed.
    auto at = [&race](const char* name) {
        return std::size_t(std::find(race.begin(), race.end(), name) - race.begin());
    };

    // Only the first two of the physics group; gaPhysicsManager is added by name further down.
    add(group(enLibrary::physics), 0, 2);
    add(group(enLibrary::network), 0, 5);
    // Leaves out the last of the seven media names, EditControllerenAiSoundSource, which has to
    // come right after enAiSoundSource near the end.
    add(group(enLibrary::media), 0, 6);
    // All but the last frontend name, gaFEEffectsMain, which follows the three graphers of the
    // race group.
    add(group(enLibrary::frontend), 0, group(enLibrary::frontend).size() - 1);
    addName("AISimulateeTransform");
    addName("gaPhysicsImpact");
    add(group(enLibrary::collision), 0, 6);
    // Starts after gaPhysicsImpact, the first race name, because that one has already been added
    // ahead of the collision classes.
    add(race, at("gaRaceStarterAI"), at("gaCameraManagerAI") + 1);
    for (const char* name : {"gaPhysicsManager", "gaBootAICar", "aiWheelCam", "gaVehicleAiSimple", "aiHarloCamera",
                             "gaVehicleParticleAI", "gaKorlanBootAI", "gaGameController", "gaIContAIManager",
                             "gaFlowAiSimple"})
        addName(name);
    add(race, at("gaLateralStiffnessGrapher"), at("gaJoySteerResponseGrapher") + 1);
    addName("gaFEEffectsMain");
    add(race, at("gaRacePostFirstSplitTimeAI"), at("gaAiHayBale") + 1);
    addName("enAiSoundSource");
    addName("EditControllerenAiSoundSource");
    add(race, at("gaVehicleResetManager"), race.size());
    addName("quick restarter");
    return order;
}

// The makers tests install: each knows the classes its library owns and
// answers with a bare behaviour or parameter set of that class name.
struct FakeParams : enParams
{
    // Carries nothing but its class name, so clone can simply call create.
    explicit FakeParams(enName name) : enParams(name) {}
    std::unique_ptr<enParams> create() const override { return std::make_unique<FakeParams>(getClassName()); }
    std::unique_ptr<enParams> clone() const override { return create(); }
};

// Covers only the sets asked of the fake makers. The engine's own sets, such as xmlDataTest1, are
// registered without an entry here.
const std::map<enLibrary, Names> kParamsByLibrary = {
    {enLibrary::media, {"ControllerCarParams", "ControllerCarBrokerAccess", "ControllerMap"}},
    {enLibrary::drivers, {"gaIContDriverParams"}},
    {enLibrary::race, {"gaCameraManagerParams"}},
};

constexpr int kBehaviourMaker = 0;
constexpr int kParamsMaker = 1;

// What each fake maker saw of the world the first time it was asked.
// Keyed by the kind of maker, then the library.
std::map<std::pair<int, enLibrary>, std::string>& firstSeen()
{
    // The record outlives a single test, so the fixture's SetUp empties it; otherwise a test would
    // read what the makers saw in an earlier one.
    static std::map<std::pair<int, enLibrary>, std::string> seen;
    return seen;
}

// Puts the state of each thing the reset touches into one line. The default, the junk value and
// the entity print as 0 or 1, and "with junk" appears only while the parameter set JunkParams is
// still registered.
std::string worldAtMaker()
{
    const bool junkParams = enXmlDataList::instance().find(enName("JunkParams")) != nullptr;
    return "behaviours " + std::to_string(enAIList::instance().getCount()) + " params " +
           std::to_string(enXmlDataList::instance().getCount()) + (junkParams ? " with junk" : "") + " defaults " +
           std::to_string(enBroker::instance().getBool(enName("DebugWindow/Enabled"))) + " junk value " +
           std::to_string(enBroker::instance().isDefined(enName("Junk/Value"))) + " fader " +
           std::to_string(enFader::instance().state) + " clock " +
           std::to_string(enTickCounterList::instance().getGameClock().getCount()) + " particles " +
           std::to_string(enParticleRecordManager::instance().getCount()) + " entity " +
           std::to_string(enEntityManager::instance().findEntity(enName("Junk")) != nullptr);
}

std::string seen(int kind, enLibrary library)
{
    // A maker that was never asked has no entry and gives an empty string, so the comparison fails
    // with a readable difference.
    return firstSeen()[std::pair(kind, library)];
}

// The library is a template argument, so each instance is a plain function that knows its library
// without carrying any state, and can be installed as a maker.
template <enLibrary library>
std::unique_ptr<enAI> fakeBehaviour(std::string_view name)
{
    // emplace leaves an existing entry alone, so only the first call is recorded, although the
    // line is built on every call.
    firstSeen().emplace(std::pair(kBehaviourMaker, library), worldAtMaker());
    const Names& owned = group(library);
    // The behaviours library also owns the engine behaviours. They are kept in their own list and
    // not in its group, so they are looked up separately.
    const bool engine = library == enLibrary::behaviours &&
                        std::find(kEngineBehaviours.begin(), kEngineBehaviours.end(), name) != kEngineBehaviours.end();
    // Null is the answer for a class the library does not own.
    if (!engine && std::find(owned.begin(), owned.end(), name) == owned.end())
        return nullptr;
    // A string_view need not end in a zero character, so the name is copied into a string before
    // it is passed as C text.
    return std::make_unique<enAI>(enName(std::string(name).c_str()));
}

template <enLibrary library>
std::unique_ptr<enParams> fakeParams(std::string_view name)
{
    firstSeen().emplace(std::pair(kParamsMaker, library), worldAtMaker());
    const auto owned = kParamsByLibrary.find(library);
    // Most libraries own no parameter sets and are not in the map, so find is used here where
    // group would throw.
    if (owned == kParamsByLibrary.end() ||
        std::find(owned->second.begin(), owned->second.end(), name) == owned->second.end())
        return nullptr;
    return std::make_unique<FakeParams>(enName(std::string(name).c_str()));
}

template <enLibrary library>
void installFake()
{
    enPrototypeMakers::instance().install(library, fakeBehaviour<library>, fakeParams<library>);
}

// Installs fakes for every library in the groups except framework, whose four behaviours are
// registered even with no makers installed, as the test of classes that are not built shows.
void installEveryFake()
{
    installFake<enLibrary::collision>();
    installFake<enLibrary::physics>();
    installFake<enLibrary::media>();
    installFake<enLibrary::behaviours>();
    installFake<enLibrary::race>();
    installFake<enLibrary::drivers>();
    installFake<enLibrary::frontend>();
    installFake<enLibrary::network>();
}

class enWorldResetTest : public GameFileTest
{
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        firstSeen().clear();
    }
};
}

TEST_F(enWorldResetTest, TheRegistryHoldsTheEngineBehavioursThenTheGamesInTheirOrders)
{
    installEveryFake();
    resetWorld();
    // The engine's 48 names come first and the game's 147 after them, 195 in all.
    Names expected = kEngineBehaviours;
    const Names game = expectedGameOrder();
    // Checks the list built by the test itself, so that a slip in its ranges is not taken for a
    // fault in the registry.
    ASSERT_EQ(game.size(), 147u);
    expected.insert(expected.end(), game.begin(), game.end());
    const Names registered = behaviourNames();
    // Stops the test on a different size, because the loop below indexes both lists together.
    ASSERT_EQ(registered.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(registered[i], expected[i]) << "at " << i;

    // Every class of every library exactly once in the game's order.
    std::multiset<std::string> owned;
    // A multiset ignores the order but keeps duplicates, so a name that expectedGameOrder adds
    // twice or forgets makes the two differ.
    for (const auto& [library, names] : gameBehavioursByLibrary())
        owned.insert(names.begin(), names.end());
    EXPECT_EQ(owned, std::multiset<std::string>(game.begin(), game.end()));

    // The fakes supply the three Controller sets and the last two; xmlDataTest1, xmlDataTest2 and
    // enSurfaceTypeParser are registered without them. The order mixes both kinds: the media sets
    // come before enSurfaceTypeParser.
    EXPECT_EQ(paramSetNames(), Names({"xmlDataTest1", "xmlDataTest2", "ControllerCarParams",
                                      "ControllerCarBrokerAccess", "ControllerMap", "enSurfaceTypeParser",
                                      "gaIContDriverParams", "gaCameraManagerParams"}));
}

TEST_F(enWorldResetTest, ClassesNotBuiltAreLeftOutAndReportedOnceARun)
{
    // With no makers installed only the framework's four behaviours can be made, and they keep
    // their relative order from the full list.
    enPrototypeMakers::instance().reset();
    enLogCapture log;
    resetWorld();
    EXPECT_EQ(behaviourNames(),
              Names({"AISimulateeTransform", "gaKorlanBootAI", "enAiSoundSource", "quick restarter"}));
    EXPECT_EQ(paramSetNames(), Names({"xmlDataTest1", "xmlDataTest2", "enSurfaceTypeParser"}));

    const std::string reported = log.text();
    // rfind with position 0 can only match at the very start, so this checks that the first engine
    // behaviour is also the first one reported.
    EXPECT_EQ(reported.rfind("enPrototypeMakers: behaviour class aiCameraZoom is not built - not registered\n", 0), 0u);
    for (const char* absent : {"behaviour class gaTestTexturesAi", "behaviour class EditControllerenAiSoundSource",
                               "parameter set class ControllerMap", "parameter set class gaCameraManagerParams"})
        EXPECT_NE(reported.find(absent), std::string::npos) << absent;
    // A class that was registered must not be reported as well.
    EXPECT_EQ(reported.find("gaKorlanBootAI"), std::string::npos);
    // aiHarloCamera is on both lists; like every other class it is reported once.
    const std::size_t first = reported.find("aiHarloCamera");
    EXPECT_EQ(reported.find("aiHarloCamera", first + 1), std::string::npos);
    const std::size_t lines = std::size_t(std::count(reported.begin(), reported.end(), '\n'));
    // One line per class: 48 engine and 147 game behaviours, less the framework's 4 that are built
    // and less 1 for the second aiHarloCamera, plus 3 media parameter sets and 1 each from drivers
    // and race. That makes 195.
    EXPECT_EQ(lines, 48u + 147u - 4u - 1u + 3u + 2u);

    // The same classes are absent in the second reset too, but each has already been reported, so
    // the log stays empty.
    log.clear();
    resetWorld();
    EXPECT_EQ(log.text(), "");
}

TEST_F(enWorldResetTest, StepsRunInOrder)
{
    // Leaves something of each kind behind, mostly under junk names, so that the lines the makers
    // record show what the reset had already removed when it asked them.
    installEveryFake();
    enBroker::instance().setBool(enName("Junk/Value"), true);
    enAIList::instance().registerPrototype(std::make_unique<enAI>(enName("JunkBehaviour")));
    enXmlDataList::instance().add(std::make_unique<FakeParams>(enName("JunkParams")));
    enFader::instance().state = enFader::kRising;
    // Takes the clocks off 0, since a reset of clocks that never ran could not be seen.
    for (int i = 0; i < 5; ++i)
        enTickCounterList::instance().tick();
    (new enEntity)->setName(enName("Junk"));
    enParticleRecordManager::instance().addOrReplace(enParticleRecord(enName("junk")));

    // Every maker notes the world on its first call, so one reset leaves a snapshot for each
    // library and kind. The expectations below put those snapshots in sequence.
    resetWorld();
    // The engine's behaviours come after the broker, fader, clocks, scene and
    // particles were reset, with the old parameter sets still registered.
    EXPECT_EQ(seen(kBehaviourMaker, enLibrary::behaviours),
              "behaviours 0 params 1 with junk defaults 1 junk value 0 fader 0 clock 0 particles 1 entity 0");
    // The game's come after the engine's.
    EXPECT_EQ(seen(kBehaviourMaker, enLibrary::physics),
              "behaviours 48 params 1 with junk defaults 1 junk value 0 fader 0 clock 0 particles 1 entity 0");
    // Parameter sets: the list emptied, the engine's, then the game's.
    EXPECT_EQ(seen(kParamsMaker, enLibrary::media),
              "behaviours 195 params 2 defaults 1 junk value 0 fader 0 clock 0 particles 1 entity 0");
    // Media is asked with 2 sets registered. Its own 3 and enSurfaceTypeParser make 6 by the time
    // drivers is asked.
    EXPECT_EQ(seen(kParamsMaker, enLibrary::drivers),
              "behaviours 195 params 6 defaults 1 junk value 0 fader 0 clock 0 particles 1 entity 0");
    // The old prototypes were already gone when the first maker was asked, which is why the first
    // snapshot counts 0 behaviours.
    EXPECT_EQ(enAIList::instance().find(enName("JunkBehaviour")), nullptr);
}

TEST_F(enWorldResetTest, GameStartSetsTheDefaultsAndAsksTheHook)
{
    // With the broker empty, the values read below can only have been set by startGame.
    enBroker::instance().clear();
    EXPECT_TRUE(startGame());
    EXPECT_TRUE(enBroker::instance().getBool(enName("DebugWindow/Enabled")));
    EXPECT_EQ(text(enBroker::instance().getString(enName("Game/StartScene"))), "NoScene");
}
