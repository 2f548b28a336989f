/*
 * Builds the widget scenes of the multiplayer screens by adding eggs to a list. addScreen picks
 * one builder by screen number; the builder adds the screen's behaviour first and then its
 * buttons, bound texts and option lines through the small helpers above it. Widgets refer to each
 * other by id for up and down movement, and to the screens' data by broker key, so ids, names and
 * keys must agree with the behaviours that use them. Y grows upwards, so later lines get smaller
 * values.
 */
#include "game/frontend/network/gaNetworkScenes.h"

#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/frontend/scene/gaFrontendSceneWidgets.h"

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/network/gaFEScreenInternetOptionsAI.h"
#include "game/frontend/network/gaFEScreenLANOptionsAI.h"
#include "game/frontend/network/gaFEScreenMultiplayerSelectAI.h"
#include "game/frontend/network/gaFEScreenNetworkGamesAI.h"
#include "game/frontend/network/gaFEScreenNetworkHostAI.h"
#include "game/frontend/network/gaFEScreenNetworkOptionsAI.h"
#include "game/frontend/network/gaFEScreenNetworkWaitAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <iterator>
#include <memory>
#include <string>

namespace
{
constexpr int kNetworkScenesFaceSlot = 0;
// The button behaviour goes in the slot the scene helpers share, apart from the face in slot 0.
constexpr int kNetworkScenesButtonSlot = gaFrontendSceneEggs::kButtonSlot;

constexpr float kNetworkScenesCentreX = 320.0f;
using gaFrontendSharedNames::kTitleY;
constexpr float kListY = 300.0f;
constexpr float kNetworkScenesFirstButtonY = 340.0f;
constexpr float kNetworkScenesButtonStep = 40.0f;
constexpr float kTextsX = 60.0f;
constexpr float kFirstTextY = 390.0f;
constexpr float kTextStep = 20.0f;
constexpr float kLobbyFirstButtonY = 230.0f; // above the rows of machines
constexpr float kLobbyButtonStep = 35.0f;

constexpr std::int32_t kNetworkOptionsTexts = 35;

// Bound by both the game browser and the wait screen, each of which fills it with its own lines.
constexpr const char* kGamesListKey = "List/NetworkGames";
// Each entry serves as both the widget's name and its broker key. The title must stay first, since
// addNetworkHost places entry 0 apart from the rest.
constexpr const char* kLobbyTexts[] = {"Frontend/NetworkHost/TitleText",
                                       "Frontend/NetworkHost/CurrentManufacturerString",
                                       "Frontend/NetworkHost/CurrentVehicleString",
                                       "Frontend/NetworkHost/CurrentRaceString",
                                       "Frontend/NetworkHost/CurrentModeString",
                                       "Frontend/NetworkHost/NumOpponentsString",
                                       "Frontend/NetworkHost/CountdownDifficultyLevelString"};
struct gaLobbyButton
{
    const char* name;
    const char* caption;
};
// The position in this table plus one is the button's id, so reordering it changes both the ids
// and the order on screen.
constexpr gaLobbyButton kLobbyButtons[] = {
    {"StartRace", "START GAME"}, {"ChangeVehicle", "CHANGE VEHICLE"}, {"ChangeRace", "STAGE"}, {"ChangeMode", "GAME MODE"}};

// A button under the name, its text face (a literal, or a broker String when
// the key is given) in slot 0 on the menus' button, which shows its focus.
enEgg& addNetworkButton(enEggList& list, const std::string& name, std::int32_t id, std::int32_t up, std::int32_t down,
                 float y, const char* literal, const char* textKey = nullptr)
{
    enEgg& egg = gaFrontendSceneEggs::addEgg(list, name, gaNetworkScenes::kButtonTickPriority,
                                             gaFrontendSceneEggs::kColumnX, y);
    auto face = std::make_unique<enXmlElement>(enName(enUITextButtonAI::kClassName));
    // The node writes into the element owned by face, so all parameters must be set before face is
    // moved into the slot below.
    enParamNode node(face.get());
    node.setInt("Font ID#", gaFrontendSceneWidgets::kCaptionFont);
    // A key wins over the literal. The literal is read only without a key, which is why the join
    // buttons can pass null for it.
    if (textKey != nullptr)
        node.setString("Text*", enName(textKey));
    else
        node.setString("Text String", enName(literal));
    gaFrontendSceneWidgets::setSlot(egg, kNetworkScenesFaceSlot, enUITextButtonAI::kClassName, std::move(face));
    gaFrontendSceneWidgets::setSlot(egg, kNetworkScenesButtonSlot, gaFrontendStandardButtonAI::kClassName, gaFrontendSceneWidgets::buttonParams(id, up, down));
    return egg;
}

// A text bound to a broker value; a StringList draws one line per entry.
void addNetworkBoundText(enEggList& list, const char* name, const char* key, float x, float y)
{
    gaFrontendSceneEggs::addValue(list, name, key, x, y);
}

// A list line over an Int and its StringList on a mode page, its choice on
// its face and its caption beside it.
void addLine(enEggList& list, const std::string& name, std::int32_t id, const char* value, std::int32_t up,
             std::int32_t down, std::int32_t group, float y, std::int32_t captionVariant)
{
    const gaFrontendSceneEggs::Caption caption{kNetworkOptionsTexts, captionVariant};
    // The choices are read from the value's key with "List" added: "Frontend/NetworkOptions/Mode"
    // goes with "Frontend/NetworkOptions/ModeList". The joined string and the caption live only
    // until this call has returned.
    gaFrontendSceneEggs::addMultistate(list, name, id, value, (std::string(value) + "List").c_str(), up, down, y,
                                       group, &caption);
}

float buttonY(int index)
{
    // Index 0 gives 340, index 1 gives 300 and index 2 gives 260.
    return kNetworkScenesFirstButtonY - kNetworkScenesButtonStep * static_cast<float>(index);
}

void addMultiplayerSelect(enEggList& list)
{
    gaFrontendSceneEggs::addMenuScreen(list, gaFEScreenMultiplayerSelectAI::kClassName, 18);
    // With two buttons, up and down both lead to the other one.
    addNetworkButton(list, "Network", 1, 2, 2, buttonY(0), "NETWORK GAME");
    addNetworkButton(list, "SplitScreen", 2, 1, 1, buttonY(1), "SPLIT SCREEN");
}

void addNetworkGames(enEggList& list)
{
    gaFrontendSceneEggs::addMenuScreen(list, gaFEScreenNetworkGamesAI::kClassName, 21);
    const std::int32_t host = gaFEScreenNetworkGamesAI::kHostButton;
    // The host button is its own neighbour both ways, so the scene's starting links never lead to
    // a join button, which may be hidden.
    addNetworkButton(list, "NG_HostGame", host, host, host, buttonY(0), "HOST GAME");
    for (std::int32_t game = 1; game <= gaFEScreenNetworkGamesAI::kJoinButtons; ++game)
    {
        // Ids follow on from the first join button: game 1 gets id 3 and game 4 gets id 6. Up goes
        // to the id before, which for game 1 is the host button, and down goes straight back to
        // the host button.
        const std::int32_t id = gaFEScreenNetworkGamesAI::kFirstJoinButton + game - 1;
        const std::string caption = "Frontend/NG_JoinGame" + std::to_string(game);
        enEgg& join = addNetworkButton(list, "NG_JoinGame" + std::to_string(game), id, id - 1, host, buttonY(game), nullptr,
                                caption.c_str());
        // Join buttons start out invisible, as no game is known when the scene is built.
        enEgg::setBit(join.flags2d, enEgg::kVisible, false);
    }
    gaFrontendSceneEggs::addHiddenEgg(list, "GameBrowser", gaNetworkScenes::kButtonTickPriority);
    // The list starts one step below the last join button: with four of them, at 340 - 5 * 40 =
    // 140.
    addNetworkBoundText(list, "NetworkGames", kGamesListKey, gaFrontendSceneEggs::kLeftX, buttonY(gaFEScreenNetworkGamesAI::kJoinButtons + 1));
}

void addNetworkWait(enEggList& list)
{
    gaFrontendSceneEggs::addMenuScreen(list, gaFEScreenNetworkWaitAI::kClassName, 22);
    // One bound text is enough for all players, because the list draws a line for each entry.
    addNetworkBoundText(list, "Players", kGamesListKey, kNetworkScenesCentreX, kListY);
}

void addNetworkHost(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenNetworkHostAI::kClassName);
    gaFrontendSceneEggs::addBackdrop(list, {0, 0}); // its title is the host's or the client's
    const auto buttons = static_cast<std::int32_t>(std::size(kLobbyButtons));
    // The links wrap around: up from button 1 leads to 4 and down from 4 leads to 1. The buttons
    // stand at y = 230, 195, 160 and 125.
    for (std::int32_t id = 1; id <= buttons; ++id)
        addNetworkButton(list, kLobbyButtons[id - 1].name, id, id > 1 ? id - 1 : buttons, id < buttons ? id + 1 : 1,
                  kLobbyFirstButtonY - kLobbyButtonStep * static_cast<float>(id - 1), kLobbyButtons[id - 1].caption);
    // The title is a bound text, so the screen's behaviour can change it while the scene is up.
    addNetworkBoundText(list, kLobbyTexts[0], kLobbyTexts[0], kNetworkScenesCentreX, kTitleY);
    float y = kFirstTextY;
    // The six remaining texts run from y = 390 down to 290, which leaves them above the first
    // button at 230.
    for (std::size_t i = 1; i < std::size(kLobbyTexts); ++i, y -= kTextStep)
        addNetworkBoundText(list, kLobbyTexts[i], kLobbyTexts[i], kTextsX, y);
}

void addNetworkOptions(enEggList& list)
{
    gaFrontendSceneEggs::addMenuScreen(list, gaFEScreenNetworkOptionsAI::kClassName, 35);
    constexpr const char* kMode = "Frontend/NetworkOptions/Mode";
    // The id of the mode line on each page. They differ although the pages show the same value, so
    // that each page's links stay within that page.
    constexpr std::int32_t kModeLines[] = {2, 4, 7, 11};
    for (std::int32_t page = 0; page < gaFEScreenNetworkOptionsAI::kPages; ++page)
    {
        const std::int32_t group = gaFEScreenNetworkOptionsAI::kFirstPageGroup + page;
        const std::int32_t id = kModeLines[page];
        // Only the second and third pages have lines below the mode; on the others the down link
        // is 0, as it is wherever no line follows.
        const bool hasOptions = page == 1 || page == 2;
        // Page 1, for example, adds "Mode3" with id 4 in group 3, linked down to id 5. All four
        // lines share one value, so the mode stays the same whichever page shows it.
        addLine(list, "Mode" + std::to_string(group), id, kMode, 0, hasOptions ? id + 1 : 0, group, buttonY(0), 1);
    }
    // Group 3 forms the chain 4, 5, 30 from top to bottom, and group 4 the chain 7, 8. The up and
    // down ids on both sides of a link must be changed together.
    addLine(list, "Checkpoint", 5, "Frontend/NetworkOptions/Checkpoint", 4, 30, 3, buttonY(1), 3);
    addLine(list, "CountdownDifficulty", 30, "Frontend/NetworkOptions/CountdownDifficulty", 5, 0, 3, buttonY(2), 4);
    addLine(list, "NumRocks", 8, "Frontend/NetworkOptions/NumRocks", 7, 0, 4, buttonY(1), 5);
}
} // namespace

const std::vector<std::int32_t>& gaNetworkScenes::screens()
{
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid. A number added here needs a case in addScreen too, or its scene stays empty.
    static const std::vector<std::int32_t> kScreens{18, 19, 20, 21, 22, 34, 35};
    return kScreens;
}

void gaNetworkScenes::addScreen(enEggList& list, std::int32_t screen)
{
    switch (screen)
    {
    case 18: addMultiplayerSelect(list); break;
    // Screens 19 and 20 add nothing beyond what addMenuScreen makes.
    case 19: gaFrontendSceneEggs::addMenuScreen(list, gaFEScreenLANOptionsAI::kClassName, 19); break;
    case 20: gaFrontendSceneEggs::addMenuScreen(list, gaFEScreenInternetOptionsAI::kClassName, 20); break;
    case 21: addNetworkGames(list); break;
    case 22: addNetworkWait(list); break;
    case 34: addNetworkHost(list); break;
    case 35: addNetworkOptions(list); break;
    default: break;
    }
}
