#include "game/frontend/pause/gaPauseMenuScene.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/pause/gaFrontendPauseMenuAI.h"
#include "game/race/control/gaGameController.h"

#include <memory>

namespace
{
constexpr float kMenuX = 320.0f;
constexpr float kMenuY = 260.0f;
constexpr std::int32_t kRowsShown = 2;
constexpr std::int8_t kMenuDrawPriority = 1; // over the tiles
constexpr std::int8_t kTilesDrawPriority = 2;
constexpr const char* kPauseMenuSceneTilesBank = "Frontend/Tiles";
// The tiles: one square frame of the bank scaled (2D parts scale evenly)
// into a panel behind both rows (30 apart, centred on the menu's x, the
// first on its y).
constexpr float kPanelSide = 160.0f;
constexpr float kPanelBelow = 100.0f; // from the first row's line down to the panel's foot
constexpr float kTileFrameSide = 16.0f; // the frame's size in the bank

// Hidden until the menu opens, drawn on the whole frame over the race's
// views, and ticking while the race is paused.
enEgg& addHidden2dEgg(enEggList& list, const char* name, std::int8_t drawPriority)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name);
    enEgg::setBit(egg.flags, enEgg::kFreezable, false);
    egg.use2d = 1;
    egg.drawPriority = drawPriority;
    enEgg::setBit(egg.flags2d, enEgg::kDraw2d, true);
    enEgg::setBit(egg.flags2d, enEgg::kGlobal2d, true);
    enEgg::setBit(egg.flags2d, enEgg::kVisible, false);
    enEgg::setBit(egg.flags2d, enEgg::kZBuffered, false);
    egg.matrix2d = geF44m::identity;
    egg.matrix2d.setPosition(geF3v(kMenuX, kMenuY, 0.0f));
    return egg;
}
} // namespace

void gaPauseMenuScene::addEggs(enEggList& list)
{
    enEgg& keys = *enEgg::constructInList(list);
    keys.name = enName(kGameKeysEntity);
    enEgg::setBit(keys.flags, enEgg::kFreezable, false);
    keys.tickPriority = kGameKeysTickPriority;
    keys.slots[0].name = enName(gaGameController::kClassName);

    enEgg& tiles = addHidden2dEgg(list, kTilesEntity, kTilesDrawPriority);
    tiles.imageBank2d = enName(kPauseMenuSceneTilesBank);
    tiles.matrix2d.m[0][0] = kPanelSide / kTileFrameSide;
    tiles.matrix2d.m[1][1] = kPanelSide / kTileFrameSide;
    tiles.matrix2d.setPosition(geF3v(kMenuX - kPanelSide / 2.0f, kMenuY - kPanelBelow, 0.0f));

    enEgg& menu = addHidden2dEgg(list, kMenuEntity, kMenuDrawPriority);
    menu.tickPriority = kMenuTickPriority;
    auto params = std::make_unique<enXmlElement>(enName(gaFrontendPauseMenuAI::kClassName));
    enParamNode node(params.get());
    node.setString("Enabled*", enName("Race/PauseMenu/Enabled"));
    node.setString("StringList*", enName("Race/PauseMenu/List"));
    node.setString("Value*", enName("Race/PauseMenu/Index"));
    node.setString("Tiles", enName(kTilesEntity));
    node.setInt("Height", kRowsShown);
    menu.slots[0].name = enName(gaFrontendPauseMenuAI::kClassName);
    menu.slots[0].setParams(std::move(params));
}
