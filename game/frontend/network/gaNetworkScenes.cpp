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

#include <iterator>
#include <memory>
#include <string>

namespace
{
constexpr int kFaceSlot = 0;
constexpr int kButtonSlot = gaFrontendSceneEggs::kButtonSlot;
constexpr std::int32_t kScreenGroup = 0;

constexpr float kCentreX = 320.0f;
constexpr float kTitleY = 420.0f;
constexpr float kListY = 300.0f;
constexpr float kFirstButtonY = 340.0f;
constexpr float kButtonStep = 40.0f;
constexpr float kTextsX = 60.0f;
constexpr float kFirstTextY = 390.0f;
constexpr float kTextStep = 20.0f;
constexpr float kLobbyFirstButtonY = 230.0f; // above the rows of machines
constexpr float kLobbyButtonStep = 35.0f;

constexpr const char* kGamesListKey = "List/NetworkGames";
constexpr const char* kLobbyTexts[] = {"Frontend/NetworkHost/TitleText",
                                       "Frontend/NetworkHost/CurrentManufacturerString",
                                       "Frontend/NetworkHost/CurrentVehicleString",
                                       "Frontend/NetworkHost/CurrentRaceString",
                                       "Frontend/NetworkHost/CurrentModeString",
                                       "Frontend/NetworkHost/NumOpponentsString",
                                       "Frontend/NetworkHost/CountdownDifficultyLevelString"};
constexpr const char* kLobbyButtons[] = {"StartRace", "ChangeVehicle", "ChangeRace", "ChangeMode"};

enEgg& addEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, float x, float y,
              std::int32_t group = kScreenGroup)
{
    enEgg& egg = gaFrontendSceneWidgets::add2dEgg(list, name, tickPriority, x, y);
    egg.group = group;
    return egg;
}

// A button under the name, its text face (a literal, or a broker String when
// the key is given) in slot 0.
enEgg& addButton(enEggList& list, const std::string& name, std::int32_t id, std::int32_t up, std::int32_t down,
                 float y, const char* literal, const char* textKey = nullptr)
{
    enEgg& egg = addEgg(list, name, gaNetworkScenes::kButtonTickPriority, kCentreX, y);
    auto face = std::make_unique<enXmlElement>(enName(enUITextButtonAI::kClassName));
    enParamNode node(face.get());
    node.setInt("Font ID#", gaFrontendSceneWidgets::kCaptionFont);
    if (textKey != nullptr)
        node.setString("Text*", enName(textKey));
    else
        node.setString("Text String", enName(literal));
    gaFrontendSceneWidgets::setSlot(egg, kFaceSlot, enUITextButtonAI::kClassName, std::move(face));
    gaFrontendSceneWidgets::setSlot(egg, kButtonSlot, gaFrontendStandardButtonAI::kClassName, gaFrontendSceneWidgets::buttonParams(id, up, down));
    return egg;
}

// A text bound to a broker value; a StringList draws one line per entry.
void addBoundText(enEggList& list, const char* name, const char* key, float x, float y)
{
    enEgg& egg = addEgg(list, name, gaNetworkScenes::kButtonTickPriority, x, y);
    enUIText text;
    text.setBrokerKey(enName(key));
    text.setFontNo(gaFrontendSceneWidgets::kLabelFontText);
    gaFrontendSceneWidgets::setSlot(egg, kFaceSlot, enUIText::kClassName, text.writeParams());
}

// A list line over an Int and its StringList, on a mode page.
void addLine(enEggList& list, const std::string& name, std::int32_t id, const char* value, std::int32_t up,
             std::int32_t down, std::int32_t group, float y)
{
    enEgg& egg = addEgg(list, name, gaNetworkScenes::kButtonTickPriority, kCentreX, y, group);
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendMultistateAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setInt("Up Path", up);
    node.setInt("Down Path", down);
    node.setBool("Enabled", true);
    node.setString("Value*", enName(value));
    node.setString("StringList*", enName((std::string(value) + "List").c_str()));
    gaFrontendSceneWidgets::setSlot(egg, kButtonSlot, gaFrontendMultistateAI::kClassName, std::move(element));
}

float buttonY(int index)
{
    return kFirstButtonY - kButtonStep * static_cast<float>(index);
}

void addMultiplayerSelect(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenMultiplayerSelectAI::kClassName);
    addButton(list, "Network", 1, 2, 2, buttonY(0), "NETWORK GAME");
    addButton(list, "SplitScreen", 2, 1, 1, buttonY(1), "SPLIT SCREEN");
}

void addNetworkGames(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenNetworkGamesAI::kClassName);
    const std::int32_t host = gaFEScreenNetworkGamesAI::kHostButton;
    addButton(list, "NG_HostGame", host, host, host, buttonY(0), "HOST GAME");
    for (std::int32_t game = 1; game <= gaFEScreenNetworkGamesAI::kJoinButtons; ++game)
    {
        const std::int32_t id = gaFEScreenNetworkGamesAI::kFirstJoinButton + game - 1;
        const std::string caption = "Frontend/NG_JoinGame" + std::to_string(game);
        enEgg& join = addButton(list, "NG_JoinGame" + std::to_string(game), id, id - 1, host, buttonY(game), nullptr,
                                caption.c_str());
        enEgg::setBit(join.flags2d, enEgg::kVisible, false);
    }
    addEgg(list, "GameBrowser", gaNetworkScenes::kButtonTickPriority, kCentreX, kListY);
    addBoundText(list, "NetworkGames", kGamesListKey, kCentreX, kListY);
}

void addNetworkWait(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenNetworkWaitAI::kClassName);
    addBoundText(list, "Players", kGamesListKey, kCentreX, kListY);
}

void addNetworkHost(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenNetworkHostAI::kClassName);
    const auto buttons = static_cast<std::int32_t>(std::size(kLobbyButtons));
    for (std::int32_t id = 1; id <= buttons; ++id)
        addButton(list, kLobbyButtons[id - 1], id, id > 1 ? id - 1 : buttons, id < buttons ? id + 1 : 1,
                  kLobbyFirstButtonY - kLobbyButtonStep * static_cast<float>(id - 1), kLobbyButtons[id - 1]);
    addBoundText(list, kLobbyTexts[0], kLobbyTexts[0], kCentreX, kTitleY);
    float y = kFirstTextY;
    for (std::size_t i = 1; i < std::size(kLobbyTexts); ++i, y -= kTextStep)
        addBoundText(list, kLobbyTexts[i], kLobbyTexts[i], kTextsX, y);
}

void addNetworkOptions(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenNetworkOptionsAI::kClassName);
    constexpr const char* kMode = "Frontend/NetworkOptions/Mode";
    constexpr std::int32_t kModeLines[] = {2, 4, 7, 11};
    for (std::int32_t page = 0; page < gaFEScreenNetworkOptionsAI::kPages; ++page)
    {
        const std::int32_t group = gaFEScreenNetworkOptionsAI::kFirstPageGroup + page;
        const std::int32_t id = kModeLines[page];
        const bool hasOptions = page == 1 || page == 2;
        addLine(list, "Mode" + std::to_string(group), id, kMode, 0, hasOptions ? id + 1 : 0, group, buttonY(0));
    }
    addLine(list, "Checkpoint", 5, "Frontend/NetworkOptions/Checkpoint", 4, 30, 3, buttonY(1));
    addLine(list, "CountdownDifficulty", 30, "Frontend/NetworkOptions/CountdownDifficulty", 5, 0, 3, buttonY(2));
    addLine(list, "NumRocks", 8, "Frontend/NetworkOptions/NumRocks", 7, 0, 4, buttonY(1));
}
} // namespace

const std::vector<std::int32_t>& gaNetworkScenes::screens()
{
    static const std::vector<std::int32_t> kScreens{18, 19, 20, 21, 22, 34, 35};
    return kScreens;
}

void gaNetworkScenes::addScreen(enEggList& list, std::int32_t screen)
{
    switch (screen)
    {
    case 18: addMultiplayerSelect(list); break;
    case 19: gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenLANOptionsAI::kClassName); break;
    case 20: gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenInternetOptionsAI::kClassName); break;
    case 21: addNetworkGames(list); break;
    case 22: addNetworkWait(list); break;
    case 34: addNetworkHost(list); break;
    case 35: addNetworkOptions(list); break;
    default: break;
    }
}
