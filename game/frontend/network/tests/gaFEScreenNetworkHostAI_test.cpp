// The network lobby: the host's start button and the clients' readiness,
// a client waiting for its host (and only its host) to start, the host
// gone, the description texts and pictures, the rows of machines, and
// where the buttons and back lead.

#include "game/frontend/network/gaFEScreenNetworkHostAI.h"
#include "game/frontend/network/gaNetworkLobbyRows.h"

#include "game/frontend/network/tests/gaNetworkScreenTest.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"

#include <gtest/gtest.h>

namespace
{
// Puts the lobby screen in the role of host or client and checks what it makes of the other
// machines' states. The role follows from the game token: this machine's own address makes it the
// host, another address a client of that machine. States seen here are 1 for a host in its lobby,
// 2 for a client not ready, 3 for a ready one, and 6 or 7 for a host that is starting. The token
// has to be set before the screen opens, since its start derives state, title and race type from
// it. Later changes to peers take effect at the next step.
constexpr std::int32_t kLobbyHost = 0x0A000400;
// Token of a second game, whose peers must affect neither the start button nor the rows.
constexpr std::int32_t kLobbyOtherGame = 0x0A000500;
} // namespace

// Adds the lobby's four buttons, controls 1 to 4, and a stored player name to the network fixture.
// Tests pick the role with beHost or beClient; waitingClient goes further and brings a client to
// the point where it waits for its host.
class gaFEScreenNetworkHostAITest : public gaNetworkScreenTest
{
protected:
    void SetUp() override
    {
        // The base goes first, as the buttons and the broker entry below are made with what it
        // provides.
        gaNetworkScreenTest::SetUp();
        startRace = makeButton("StartRace", 1);
        changeVehicle = makeButton("ChangeVehicle", 2);
        changeRace = makeButton("ChangeRace", 3);
        changeMode = makeButton("ChangeMode", 4);
        broker.setStringText("Settings/Player1Name", "PLAYER");
    }
    void beHost() { broker.setInt(enName("Network/GameToken"), kOwnAddress); }
    void beClient() { broker.setInt(enName("Network/GameToken"), kLobbyHost); }
    // A client that has declared itself ready, with its host in the lobby.
    gaNetworkPeer& waitingClient(gaFEScreenNetworkHostAI& ai)
    {
        // The order matters: the token decides the role at start, and the host's record has to be
        // there before the client waits, because a waiting client without its host drops back to
        // the lobby.
        beClient();
        gaNetworkPeer& host = addPeer(kLobbyHost, "HOST", kLobbyHost, 1);
        open(ai);
        selectOn(ai, 1);
        EXPECT_TRUE(ai.isWaiting());
        // The caller changes the host's state or drops it through this reference, standing in for
        // news from the network.
        return host;
    }

    // These are the shared instances that the screen itself writes, so tests can set up and check
    // values directly.
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    gaRaceData& race = gaRaceData::instance();
    gaFrontendStandardButtonAI* startRace = nullptr;
    gaFrontendStandardButtonAI* changeVehicle = nullptr;
    gaFrontendStandardButtonAI* changeRace = nullptr;
    gaFrontendStandardButtonAI* changeMode = nullptr;
};

TEST_F(gaFEScreenNetworkHostAITest, StartSetsTheSessionAndTitleOfHostOrClient)
{
    struct Case
    {
        bool host;
        // The host comes in with race type 2 and is moved to 9, while type 10 is kept. The last
        // number is the state the role begins with, 1 for a host and 2 for a client.
        std::int32_t typeBefore, type, sync;
        std::string title;
    };
    for (const Case& c : {Case{true, 2, 9, 1, localText(32, 0)}, Case{false, 10, 10, 2, localText(28, 0)}})
    {
        SCOPED_TRACE(c.host);
        c.host ? beHost() : beClient();
        race.setRaceType(c.typeBefore);
        // Both flags are set to the opposite of what is expected below, so a start that left them
        // alone would fail.
        broker.setBool(enName("FrontEnd/Network/Browse"), false);
        broker.setBool(enName("Network/Car0/Finished"), true);
        // The stored car and track have to reach the race data, and the car also the vehicle
        // select screen's model.
        broker.setInt(enName("Frontend/Network/Car0"), 5);
        broker.setInt(enName("Frontend/Network/Track"), 12);
        gaFEScreenNetworkHostAI ai;
        ai.start(*screen);
        EXPECT_TRUE(settings.getInQuickRaceMode());
        EXPECT_EQ(race.getNetworkSelectedCar(), 5);
        EXPECT_EQ(race.getNetworkSelectedCourse(), 12);
        EXPECT_EQ(intOf("Frontend/VehicleSelect/CarModel"), 5);
        EXPECT_EQ(race.getRaceType(), c.type);
        EXPECT_EQ(intOf("Network/SyncState"), c.sync);
        EXPECT_EQ(stringOf("Frontend/NetworkHost/TitleText"), c.title);
        EXPECT_TRUE(boolOf("FrontEnd/Network/Browse"));
        EXPECT_FALSE(boolOf("Network/Car0/Finished"));
        EXPECT_EQ(intOf("UI/Active"), 1);
    }
}

TEST_F(gaFEScreenNetworkHostAITest, TheHostMayStartOnlyWhenEveryClientOfItsGameIsReady)
{
    struct Case
    {
        const char* title;
        // An empty list means no clients at all, which must keep the start button disabled: "every
        // client is ready" does not count when there are none.
        std::vector<std::int32_t> clients; // sync states
        bool enabled;
    };
    const std::vector<Case> cases{{"alone", {}, false},
                                  {"a client ready", {3}, true},
                                  {"one ready, one not", {3, 2}, false},
                                  {"all ready", {3, 3}, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.title);
        // The peer list outlives a loop pass, so clients of the case before would be counted
        // again.
        manager().clearPeers();
        beHost();
        // It is at state 1, not ready. It must neither hold up the start when the host's own
        // clients are ready nor count as a client in the "alone" case.
        addPeer(kLobbyOtherGame, "STRANGER", kLobbyOtherGame, 1); // another game's host
        std::int32_t address = 1;
        for (const std::int32_t state : c.clients)
            addPeer(kLobbyHost + address++, "CLIENT", kOwnAddress, state);
        gaFEScreenNetworkHostAI ai;
        open(ai);
        EXPECT_EQ(startRace->isEnabled(), c.enabled);
        // Race and mode remain the host's to change whatever its clients do.
        EXPECT_TRUE(changeRace->isEnabled());
        EXPECT_TRUE(changeMode->isEnabled());
    }
}

TEST_F(gaFEScreenNetworkHostAITest, AReadyClientWaitsWithoutAskingTheUIAndShowsItselfReady)
{
    beClient();
    addPeer(kLobbyHost, "HOST", kLobbyHost, 1);
    gaFEScreenNetworkHostAI ai;
    open(ai);
    // A client may not change race or mode, but its start button works: there it declares the
    // client ready instead of starting the race.
    EXPECT_FALSE(changeRace->isEnabled());
    EXPECT_FALSE(changeMode->isEnabled());
    EXPECT_TRUE(startRace->isEnabled());
    EXPECT_EQ(intOf("Network/SyncState"), 2);
    // Row 0 is this machine, and its alpha tells ready from waiting.
    EXPECT_FLOAT_EQ(ai.getRows()->playerName(0)->get2d()->colour.w, gaNetworkLobbyRows::kWaitingAlpha);

    broker.setInt(enName("Frontend/Network/Car0"), 4);
    selectOn(ai, 1);
    EXPECT_TRUE(ai.isWaiting());
    // Selecting start as a client already stores its car for player 0, since the race later begins
    // without another choice.
    EXPECT_EQ(race.getCarId(0), race.getNetworkSelectedCar());
    // The ready state and the disabled buttons are checked after one more step, the first in which
    // the screen is waiting.
    step(ai, Controller::kEventNone);
    EXPECT_EQ(intOf("Network/SyncState"), 3);
    EXPECT_FALSE(startRace->isEnabled());
    EXPECT_FALSE(changeVehicle->isEnabled());
    step(ai, Controller::kEventBack);
    EXPECT_TRUE(ai.isWaiting()) << "back is not asked for while waiting";
    EXPECT_FLOAT_EQ(ai.getRows()->playerName(0)->get2d()->colour.w, gaNetworkLobbyRows::kReadyAlpha);
    // Being ready does not lead anywhere by itself; the change comes once the host starts.
    EXPECT_EQ(changeOf(ai), "");
}

TEST_F(gaFEScreenNetworkHostAITest, AWaitingClientLoadsWhenItsHostStartsAndNoOtherPeerCanStartIt)
{
    struct Case
    {
        const char* title;
        // In the last two cases the host stays at 1 while another client of the same game reports
        // 6 or 7. A check that took the state from any peer with the right token would load there
        // by mistake.
        std::int32_t hostState, clientState;
        bool loads;
    };
    for (const Case& c : {Case{"host at 6", 6, 2, true}, Case{"host at 7", 7, 2, true},
                          Case{"another client at 6", 1, 6, false}, Case{"another client at 7", 1, 7, false}})
    {
        SCOPED_TRACE(c.title);
        manager().clearPeers();
        gaFEScreenNetworkHostAI ai;
        gaNetworkPeer& host = waitingClient(ai);
        // The peer joins at state 1 and is then given the case's state directly, just as the host
        // is below, so both changes reach the screen in the same step.
        addPeer(kLobbyHost + 1, "CLIENT", kLobbyHost, 1).syncState = c.clientState;
        host.syncState = c.hostState;
        step(ai, Controller::kEventNone);
        // Scene 10 is the loading screen; an empty string means that no change was asked for.
        EXPECT_EQ(changeOf(ai), c.loads ? sceneOf(10) : "");
    }
}

TEST_F(gaFEScreenNetworkHostAITest, AWaitingClientWhoseHostIsGoneIsBackInTheLobby)
{
    gaFEScreenNetworkHostAI ai;
    gaNetworkPeer& host = waitingClient(ai);
    // Keeps a peer in the game after the host has gone, so the return to the lobby must depend on
    // the host's record and not on an empty game.
    addPeer(kLobbyHost + 1, "CLIENT", kLobbyHost, 3); // still there: not the host
    step(ai, Controller::kEventNone);
    // Confirms that the buttons were off while waiting, so the enabled ones below are the work of
    // the step after the drop.
    ASSERT_FALSE(startRace->isEnabled());
    dropPeer(host);
    step(ai, Controller::kEventNone);
    EXPECT_FALSE(ai.isWaiting());
    EXPECT_EQ(intOf("Network/SyncState"), 2);
    EXPECT_TRUE(startRace->isEnabled());
    EXPECT_TRUE(changeVehicle->isEnabled());
}

TEST_F(gaFEScreenNetworkHostAITest, TheRacesPicturesFollowItsNumber)
{
    struct Case
    {
        // Logo and flag are not simply the race number: races 12 and 36 use flags 13 and 37, yet
        // race 7 uses flag 7. The race's name does go by the number itself, as its index in text
        // group 78.
        std::int32_t race, logo, flag;
    };
    for (const Case& c : {Case{12, 1, 13}, Case{7, 0, 7}, Case{36, 12, 37}})
    {
        SCOPED_TRACE(c.race);
        broker.setInt(enName("Frontend/Network/Track"), c.race);
        gaFEScreenNetworkHostAI ai;
        ai.start(*screen);
        EXPECT_EQ(intOf("Frontend/NetworkHost/LogoImageID"), c.logo);
        EXPECT_EQ(intOf("Frontend/NetworkHost/FlagImageID"), c.flag);
        EXPECT_EQ(stringOf("Frontend/NetworkHost/CurrentRaceString"), localText(78, c.race));
    }
}

TEST_F(gaFEScreenNetworkHostAITest, TheModeTextsComeFromTheRaceTypeAndParameter)
{
    struct Case
    {
        std::int32_t type, param;
        // The parameter holds two choices in one byte: the checkpoint mode in the upper four bits
        // and the countdown difficulty in the lower four. 0x12 gives 1 and 2, 0x01 gives 0 and 1.
        std::int32_t checkpoint, countdown;
        bool optionTexts;
    };
    // The order is useful: the broker is not cleared in between, so type 9 has to blank the option
    // texts that type 10 has just written.
    for (const Case& c : {Case{10, 0x12, 1, 2, true}, Case{9, 0x01, 0, 1, false}, Case{11, 0x00, 0, 0, true}})
    {
        SCOPED_TRACE(c.type);
        race.setRaceType(c.type);
        race.setRaceParam(c.param);
        // Needs no open screen; it works from the race data and writes to the settings and the
        // broker.
        gaFEScreenNetworkHostAI::writeTexts();
        EXPECT_EQ(settings.getNetworkCheckpointMode(), c.checkpoint);
        EXPECT_EQ(settings.getQuickRaceCountdownDifficulty(), c.countdown);
        // Race types count from 9 in text group 66, so type 10 shows entry 1.
        EXPECT_EQ(stringOf("Frontend/NetworkHost/CurrentModeString"), localText(33, 1) + " - " + localText(66, c.type - 9));
        EXPECT_EQ(stringOf("Frontend/NetworkHost/CountdownDifficultyLevelString"),
                  c.optionTexts ? localText(33, 4) + " - " + localText(65, c.countdown) : "");
        // In these modes the opponents' line carries the checkpoint mode, not a number of
        // opponents.
        EXPECT_EQ(stringOf("Frontend/NetworkHost/NumOpponentsString"),
                  c.optionTexts ? localText(68, 2) + " - " + localText(67, c.checkpoint) : "");
        EXPECT_EQ(stringOf("Frontend/NetworkHost/GhostTypeString"), "");
        EXPECT_EQ(stringOf("Frontend/NetworkHost/DifficultyLevelString"), "");
    }
}

TEST_F(gaFEScreenNetworkHostAITest, RowsShowThisMachineAndTheFirstThreePeersOfTheGame)
{
    beHost();
    broker.setInt(enName("Frontend/Network/Car0"), 4);
    // The peers are added in a deliberate mix, with those that get no row between those that do.
    // Rows must close up: READY takes row 1 and the next peer that qualifies takes row 2, with no
    // gap for STRANGER or FINISHED.
    addPeer(kLobbyHost + 1, "READY", kOwnAddress, 3, 1);
    addPeer(kLobbyOtherGame, "STRANGER", kLobbyOtherGame, 1, 2); // another game: no row
    addPeer(kLobbyHost + 2, "FINISHED", kOwnAddress, 0, 2);       // not in the lobby: no row
    // The name has to appear exactly as written, not be read as a format. Car 200 hides the
    // picture and the car name but leaves the player's name.
    addPeer(kLobbyHost + 3, "%s%n", kOwnAddress, 2, 200);         // a car outside the roster
    addPeer(kLobbyHost + 4, "STARTING", kOwnAddress, 6, 5);
    addPeer(kLobbyHost + 5, "FOURTH", kOwnAddress, 2, 6);          // a fifth machine: no row
    gaFEScreenNetworkHostAI ai;
    open(ai);
    const gaNetworkLobbyRows& rows = *ai.getRows();
    struct Row
    {
        std::int32_t car; // -1: no picture, no car name
        const char* player;
        float alpha;
    };
    // STARTING, at state 6, has the same alpha as a machine that is waiting: in this table state 3
    // alone gets the ready alpha.
    const Row expected[] = {{4, "PLAYER", gaNetworkLobbyRows::kWaitingAlpha},
                            {1, "READY", gaNetworkLobbyRows::kReadyAlpha},
                            {-1, "%s%n", gaNetworkLobbyRows::kWaitingAlpha},
                            {5, "STARTING", gaNetworkLobbyRows::kWaitingAlpha}};
    for (int row = 0; row < gaNetworkLobbyRows::kRows; ++row)
    {
        SCOPED_TRACE(row);
        const Row& r = expected[row];
        // Rows are columns on the screen, 156 apart: their left edges are 70, 226, 382 and 538.
        const float left = 70.0f + 156.0f * static_cast<float>(row);
        EXPECT_FLOAT_EQ(rows.picture(row)->get2d()->matrix.m[3][0], left);
        EXPECT_FLOAT_EQ(rows.picture(row)->get2d()->matrix.m[3][1], 35.0f);
        EXPECT_EQ(visible(rows.picture(row)), r.car >= 0);
        EXPECT_EQ(visible(rows.carName(row)), r.car >= 0);
        if (r.car >= 0)
        {
            // The picture is a text of one character, whose code is the car's image number.
            EXPECT_EQ(textOf(rows.picture(row)),
                      std::string(1, static_cast<char>(gaPlayerState::instance().getCar(r.car).image)));
            EXPECT_EQ(textOf(rows.carName(row)), localText(52, r.car));
            EXPECT_FLOAT_EQ(rows.carName(row)->get2d()->matrix.m[3][0], left + 14.0f) << "no font: zero width";
            EXPECT_FLOAT_EQ(rows.carName(row)->get2d()->matrix.m[3][1], 16.0f);
            EXPECT_FLOAT_EQ(rows.carName(row)->get2d()->colour.w, r.alpha);
        }
        // Checked outside the condition above, because a row without a valid car still names its
        // player.
        EXPECT_TRUE(visible(rows.playerName(row)));
        EXPECT_EQ(textOf(rows.playerName(row)), r.player);
        EXPECT_FLOAT_EQ(rows.playerName(row)->get2d()->matrix.m[3][1], 60.0f);
        EXPECT_FLOAT_EQ(rows.playerName(row)->get2d()->colour.w, r.alpha);
    }
}

TEST_F(gaFEScreenNetworkHostAITest, BeforeAnyCarChoiceRowZeroShowsOnlyThePlayerName)
{
    for (const bool stored : {false, true})
    {
        SCOPED_TRACE(stored);
        // The first pass leaves the key undefined and the second stores -1. Both must read as "no
        // car", so a missing entry may not turn into car 0. The pass without the key has to come
        // first, as the broker keeps what is stored.
        if (stored)
            broker.setInt(enName("Frontend/Network/Car0"), -1);
        gaFEScreenNetworkHostAI ai;
        open(ai);
        const gaNetworkLobbyRows& rows = *ai.getRows();
        EXPECT_EQ(race.getNetworkSelectedCar(), -1);
        EXPECT_FALSE(visible(rows.picture(0)));
        EXPECT_FALSE(visible(rows.carName(0)));
        EXPECT_TRUE(visible(rows.playerName(0)));
        EXPECT_EQ(textOf(rows.playerName(0)), "PLAYER");
        // No peers were added, so the other rows stay empty.
        for (int row = 1; row < gaNetworkLobbyRows::kRows; ++row)
            EXPECT_FALSE(visible(rows.playerName(row))) << row;
    }
}

TEST_F(gaFEScreenNetworkHostAITest, TheRowsEntitiesDieWithTheScreen)
{
    // Held by pointer so that the screen can be destroyed in the middle of the test.
    auto ai = std::make_unique<gaFEScreenNetworkHostAI>();
    ai->start(*screen);
    // The reference is taken while the rows still exist, since getRows cannot be asked once the
    // screen is gone. It lets the test look at the entity afterwards.
    const enEntityRef player(ai->getRows()->playerName(3));
    ai.reset();
    ASSERT_TRUE(player);
    // Destroying the screen marks its entities as killed; the object can still be read through the
    // reference.
    EXPECT_TRUE(player->isKilled());
}

TEST_F(gaFEScreenNetworkHostAITest, ButtonsAndBackLeadToTheirScreens)
{
    struct Case
    {
        const char* title;
        std::int32_t control; // 0: back
        // With the listing service active, back sets the quit flag and asks for no scene, hence
        // the target -1.
        bool listingService;
        std::int32_t target; // -1: none
        bool quits;
    };
    for (const Case& c : {Case{"start as host", 1, false, 10, false}, Case{"vehicle", 2, false, 6, false},
                          Case{"race", 3, false, 9, false}, Case{"mode", 4, false, 35, false},
                          Case{"back", 0, false, 21, false}, Case{"back from the listing service", 0, true, -1, true}})
    {
        SCOPED_TRACE(c.title);
        beHost();
        broker.setInt(enName("Frontend/Network/Car0"), 5);
        // Starts at 1 so that the vehicle button visibly sets it to 0, this machine's own player.
        broker.setInt(enName("Frontend/VehicleSelect/PlayerID"), 1);
        broker.setBool(enName("Internet/GameSpy/Active"), c.listingService);
        broker.setBool(enName("Game/Quit"), false);
        // A host cannot start alone, so without a ready client the first case would find the start
        // button disabled.
        addPeer(kLobbyHost, "CLIENT", kOwnAddress, 3); // lets the host start
        gaFEScreenNetworkHostAI ai;
        open(ai);
        if (c.control > 0)
            selectOn(ai, c.control);
        else
            step(ai, Controller::kEventBack);
        EXPECT_EQ(boolOf("Game/Quit"), c.quits);
        // Applies to both ways back: leaving the lobby also ends quick race mode, which start had
        // switched on.
        if (c.control == 0)
            EXPECT_FALSE(settings.getInQuickRaceMode());
        // Starting as host fixes car 5 for player 0, and its wheel type takes the name of that
        // car.
        if (c.control == 1)
        {
            EXPECT_EQ(race.getCarId(0), 5);
            EXPECT_STREQ(race.getCarWheelType(0).getText(), gaPlayerState::instance().getCarName(5));
        }
        if (c.control == 2)
            EXPECT_EQ(intOf("Frontend/VehicleSelect/PlayerID"), 0);
        EXPECT_EQ(changeOf(ai), c.target >= 0 ? sceneOf(c.target) : "");
        // The next case adds the same client again, and this one must not still be in the list.
        manager().clearPeers();
    }
}
