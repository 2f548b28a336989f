#include "demo/hud/KorlanDemoHud.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enParamNode.h"
#include "core/geometry/geF2v.h"
#include "core/geometry/geF4v.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/scene/gaFrontendSceneWidgets.h"
#include "game/race/hud/gaHudAiCarDamage.h"
#include "game/race/hud/gaHudAiCheckPoint.h"
#include "game/race/hud/gaHudAiGPSNeedle.h"
#include "game/race/hud/gaHudAiGameTimer.h"
#include "game/race/hud/gaHudAiGearCounter.h"
#include "game/race/hud/gaHudAiOffCourse.h"
#include "game/race/hud/gaHudAiPaceNotes.h"
#include "game/race/hud/gaHudAiRaceComplete.h"
#include "game/race/hud/gaHudAiRaceProgress.h"
#include "game/race/hud/gaHudAiRaceProgressBar.h"
#include "game/race/hud/gaHudAiRecordTime.h"
#include "game/race/hud/gaHudAiSpeedCounter.h"
#include "game/race/hud/gaHudAiSpeedDial.h"
#include "game/race/hud/gaHudAiSpeedNeedle.h"
#include "game/race/hud/gaHudAiSpeedText.h"
#include "game/race/hud/gaHudAiSplitTime.h"
#include "game/race/hud/gaHudAiWrongWay.h"
#include "game/race/hud/gaHudContinueAi.h"
#include "game/race/hud/gaHudFailedAi.h"
#include "game/race/hud/gaHudLoader.h"
#include "game/race/hud/gaHudRankAi.h"
#include "game/race/hud/gaHudResetAi.h"
#include "game/race/hud/gaHudTimeDiffsAi.h"
#include "demo/stages/KorlanRaceStage.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <filesystem>
#include <functional>
#include <memory>

namespace
{
// Texts: the small font for figures, the large one for the race messages
// (both name their banks through a text of the table).
constexpr std::int32_t kFigureFontText = 102;
constexpr std::int32_t kMessageFontText = 103;
constexpr float kLeft = 0.0f;
constexpr float kCentred = 0.5f;
constexpr float kRight = 1.0f;
constexpr int kWidgetSlot = 1; // beside the text element in slot 0

// Pictures of the HUD: banks of 16 x 16 frames, the dial one of 64 x 64.
constexpr const char* kDialBank = KorlanDemoHudDial::kBank;
constexpr const char* kNeedleBank = KorlanDemoHudNeedle::kBank;
constexpr const char* kBarBank = "HUD/progressbar";
constexpr const char* kMarkerBank = KorlanDemoHudMarker::kBank;
constexpr const char* kLampBank = KorlanDemoHudLamp::kBank;
constexpr const char* kGpsBank = KorlanDemoHudArrow::kBank;
constexpr const char* kPaceNoteBank = KorlanDemoHudPaceNotes::kBank;

constexpr std::int32_t kBarCentrePieces = 20; // 20 x 16 + two ends: 352 wide
// The bar is drawn first, its markers over it.
constexpr std::int8_t kBarDrawPriority = enEgg::kDefaultPriority + 1;
// The dial too, its needle over it.
constexpr std::int8_t kDialDrawPriority = enEgg::kDefaultPriority + 1;
// Markers stand within the bar's 16 units: the upper ones from its middle up.
constexpr std::int32_t kUpperMarkerOffset = 7;
constexpr std::int32_t kLowerMarkerOffset = -1;
constexpr std::int32_t kMarkers = 8;          // a car's each; those past the race's cars remove themselves
constexpr float kDialScale = 1.0f;            // its 64 texels a pixel each
constexpr float kDialSide = static_cast<float>(KorlanDemoHudDial::kSide);
// The needle turns about the dial's middle. A frame stands up and right of
// its place, its pixels drawn half a pixel left and up, scaled with it.
constexpr float kHalfPixel = 0.5f;
constexpr geF2v kNeedleAtDialCentre{(kDialSide / 2.0f - kHalfPixel) * kDialScale,
                                    (kDialSide / 2.0f + kHalfPixel) * kDialScale};
// The speed's three digits end here, right of the dial, a glyph short of its
// unit: a car going backwards shows its minus sign out to the left of them,
// not over the gap before the unit.
constexpr float kFigureGlyphWidth = 8.0f;
constexpr geF2v kSpeedDigitsEnd{20.0f + 3.0f * kFigureGlyphWidth, -60.0f};
constexpr const char* kLampNames[] = {"Car%d_Damage_Steering", "Car%d_Damage_Engine", "Car%d_Damage_Suspension",
                                      "Car%d_Damage_Gear", "Car%d_Damage_Tyres"};
constexpr float kLampStep = 20.0f;
constexpr float kHalfScreenHeight = 240.0f;

// The markers' colours when the race gives a car none.
constexpr float kMarkerColours[kMarkers][4] = {{1.0f, 0.2f, 0.2f, 1.0f}, {0.2f, 1.0f, 0.2f, 1.0f},
                                               {0.3f, 0.5f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.2f, 1.0f},
                                               {1.0f, 0.3f, 1.0f, 1.0f}, {0.2f, 1.0f, 1.0f, 1.0f},
                                               {1.0f, 0.6f, 0.2f, 1.0f}, {0.8f, 0.8f, 0.8f, 1.0f}};

using WidgetMaker = std::unique_ptr<gaHudWidget> (*)();
template <class Widget>
std::unique_ptr<gaHudWidget> make()
{
    return std::make_unique<Widget>();
}

// A widget that writes a text: its label in slot 0.
struct TextRow
{
    const char* name;
    WidgetMaker widget;
    float x, y;
    float splitY; // its height in a split screen's half, where the rows keep their spacing
    std::int32_t fontText;
    float justifyX;
};

// A widget that draws on its own 2D part, from the bank when one is named.
struct PictureRow
{
    const char* name;
    WidgetMaker widget;
    float x, y;
    float splitY; // as a text row's
    const char* bank;
    float scale;
    std::int8_t drawPriority = enEgg::kDefaultPriority;
};

// One player's HUD, on the whole screen: figures on the left, the gauges
// at the bottom right, the messages in the middle.
constexpr TextRow kPlayerTexts[] = {
    {"Clock", make<gaHudAiGameTimer>, 24.0f, 440.0f, 222.0f, kFigureFontText, kLeft},
    {"RecordTime", make<gaHudAiRecordTime>, 24.0f, 420.0f, 208.0f, kFigureFontText, kLeft},
    {"SplitTime", make<gaHudAiSplitTime>, 24.0f, 400.0f, 194.0f, kFigureFontText, kLeft},
    {"SpeedCounter", make<gaHudAiSpeedCounter>, 0.0f, 0.0f, 0.0f, kFigureFontText, kRight}, // placed by the dial
    {"SpeedUnit", make<gaHudAiSpeedText>, 552.0f, 30.0f, 30.0f, kFigureFontText, kLeft},
    {"GearCounter", make<gaHudAiGearCounter>, 0.0f, 0.0f, 0.0f, kFigureFontText, kLeft}, // placed by the dial
    {"RaceComplete", make<gaHudAiRaceComplete>, 320.0f, 330.0f, 140.0f, kMessageFontText, kCentred},
    {"CheckPoint", make<gaHudAiCheckPoint>, 320.0f, 305.0f, 126.0f, kMessageFontText, kCentred},
    {"OffCourse", make<gaHudAiOffCourse>, 320.0f, 280.0f, 112.0f, kMessageFontText, kCentred},
    {"WrongWay", make<gaHudAiWrongWay>, 320.0f, 255.0f, 98.0f, kMessageFontText, kCentred},
    {"Recovering", make<gaHudResetAi>, 320.0f, 230.0f, 84.0f, kMessageFontText, kCentred},
    {"Failed", make<gaHudFailedAi>, 320.0f, 205.0f, 70.0f, kMessageFontText, kCentred},
    {"Continue", make<gaHudContinueAi>, 320.0f, 150.0f, 50.0f, kMessageFontText, kCentred},
};
// The dial comes first: the needle, speed and gear copy its layout at their start.
constexpr PictureRow kPlayerPictures[] = {
    {"SpeedDial", make<gaHudAiSpeedDial>, 500.0f, 90.0f, 90.0f, kDialBank, kDialScale, kDialDrawPriority},
    {"SpeedNeedle", make<gaHudAiSpeedNeedle>, 0.0f, 0.0f, 0.0f, kNeedleBank, 1.0f},
    {"Rank", make<gaHudRankAi>, 24.0f, 350.0f, 156.0f, nullptr, 1.0f},
    {"TimeDiffs", make<gaHudTimeDiffsAi>, 24.0f, 310.0f, 130.0f, nullptr, 1.0f},
    {"Gps", make<gaHudAiGPSNeedle>, 420.0f, 90.0f, 90.0f, kGpsBank, 1.0f},
    {"PaceNotes", make<gaHudAiPaceNotes>, 304.0f, 380.0f, 164.0f, kPaceNoteBank, KorlanDemoHudPaceNotes::kScale},
    {"Damage", make<gaHudAiCarDamage>, 600.0f, 300.0f, 220.0f, nullptr, 1.0f},
};
constexpr float kBarX = 320.0f; // the bar centred
constexpr float kBarY = 462.0f;

struct HudScene
{
    const char* name;
    std::int32_t players; // 0: the demonstration's, without a player's HUD
};
constexpr HudScene kScenes[] = {
    {gaHudLoader::kOnePlayerScene, 1}, {gaHudLoader::kTwoPlayerScene, 2}, {gaHudLoader::kAttractScene, 0}};

// Where a row lies for HUD hud of the scene's players: split screen puts
// each HUD in its half, the first player above, at the row's own height
// there (halving the whole screen's heights would lay its lines over each
// other and leave the speed, placed below the dial, outside its half).
float placedY(float y, float splitY, std::int32_t hud, std::int32_t players)
{
    if (players < 2)
        return y;
    return splitY + (hud == 0 ? kHalfScreenHeight : 0.0f);
}

std::string hudName(const char* name, std::int32_t hud)
{
    return std::string(name) + std::to_string(hud);
}

// Drawn over the whole frame, above the race's views, not depth-tested.
enEgg& addHudEgg(enEggList& list, const std::string& name, float x, float y, const char* bank, float scale)
{
    enEgg& egg = gaFrontendSceneWidgets::add2dEgg(list, name, enEgg::kDefaultPriority, x, y, bank);
    enEgg::setBit(egg.flags2d, enEgg::kGlobal2d, true);
    egg.matrix2d.m[0][0] = scale;
    egg.matrix2d.m[1][1] = scale;
    return egg;
}

// The widget's whole parameter element with the values set in place of its
// defaults: the values, then its defaults (a reader takes a name's first
// value), read into the widget and written back as it writes itself, each
// name once.
std::unique_ptr<enXmlElement> paramsWith(gaHudWidget& widget, const std::function<void(enParamNode&)>& set)
{
    enXmlElement values(widget.getClassName());
    enParamNode node(&values);
    set(node);
    values.takeChildren(*widget.writeParams());
    widget.readParams(nullptr, values);
    return widget.writeParams();
}

void addWidget(enEgg& egg, int slot, std::unique_ptr<gaHudWidget> widget, std::int32_t hud)
{
    widget->setHudNo(hud);
    gaFrontendSceneWidgets::setSlot(egg, slot, widget->getClassName().getText(), widget->writeParams());
}

void addText(enEggList& list, const TextRow& row, std::int32_t hud, std::int32_t players)
{
    enEgg& egg = addHudEgg(list, hudName(row.name, hud), row.x, placedY(row.y, row.splitY, hud, players), nullptr, 1.0f);
    gaFrontendSceneWidgets::setSlot(egg, gaHudWidget::kTextSlot, enUIText::kClassName,
                                    gaFrontendSceneWidgets::labelParams("", "", row.fontText, row.justifyX));
    addWidget(egg, kWidgetSlot, row.widget(), hud);
}

void addPicture(enEggList& list, const PictureRow& row, std::int32_t hud, std::int32_t players)
{
    enEgg& egg = addHudEgg(list, hudName(row.name, hud), row.x, placedY(row.y, row.splitY, hud, players), row.bank, row.scale);
    egg.drawPriority = row.drawPriority;
    std::unique_ptr<gaHudWidget> widget = row.widget();
    widget->setHudNo(hud);
    // The dial's offsets in place of its defaults (a reader takes a name's first value).
    std::unique_ptr<enXmlElement> params =
        widget->getClassName() == enName(gaHudAiSpeedDial::kClassName)
            ? paramsWith(*widget,
                         [](enParamNode& node) {
                             node.setVector2("Needle Position Offset", kNeedleAtDialCentre);
                             node.setVector2("Speed Display Position Offset", kSpeedDigitsEnd);
                         })
            : widget->writeParams();
    gaFrontendSceneWidgets::setSlot(egg, kWidgetSlot, widget->getClassName().getText(), std::move(params));
}

// The damage widget's five lamps, named after the car the HUD shows (HUD n
// shows car n in the demo's races).
void addLamps(enEggList& list, std::int32_t hud, std::int32_t players)
{
    const PictureRow& damage = kPlayerPictures[std::size(kPlayerPictures) - 1];
    float y = placedY(damage.y, damage.splitY, hud, players);
    for (const char* pattern : kLampNames)
    {
        char name[48];
        std::snprintf(name, sizeof name, pattern, static_cast<int>(hud));
        addHudEgg(list, name, damage.x, y, kLampBank, 1.0f);
        y -= kLampStep;
    }
}

// The bar and a marker per car, on HUD 0's record (the bar is HUD-wide).
void addProgressBar(enEggList& list)
{
    enEgg& bar = addHudEgg(list, "ProgressBar", kBarX, kBarY, kBarBank, 1.0f);
    bar.drawPriority = kBarDrawPriority;
    gaHudAiRaceProgressBar barWidget;
    gaFrontendSceneWidgets::setSlot(bar, kWidgetSlot, gaHudAiRaceProgressBar::kClassName,
                                    paramsWith(barWidget, [](enParamNode& node) {
                                        node.setInt("No of Center Pieces inBar", kBarCentrePieces);
                                    }));

    enEgg& finish = addHudEgg(list, "FinishMarker", kBarX, kBarY, kMarkerBank, 1.0f);
    gaHudAiRaceProgress finishWidget;
    gaFrontendSceneWidgets::setSlot(finish, kWidgetSlot, gaHudAiRaceProgress::kClassName,
                                    paramsWith(finishWidget, [](enParamNode& node) {
                                        node.setBool("Use Finish Line", true);
                                    }));

    for (std::int32_t car = 0; car < kMarkers; ++car)
    {
        enEgg& marker = addHudEgg(list, hudName("CarMarker", car), kBarX, kBarY, kMarkerBank, 1.0f);
        gaHudAiRaceProgress widget;
        const float* colour = kMarkerColours[car];
        gaFrontendSceneWidgets::setSlot(
            marker, kWidgetSlot, gaHudAiRaceProgress::kClassName, paramsWith(widget, [&](enParamNode& node) {
                node.setBool("Use CarID", true);
                node.setInt("Display Car ID", car);
                // Every other car's marker in the bar's upper half, the rest
                // in its lower: two cars side by side both show.
                node.setInt("Display Car Offset", car % 2 == 0 ? kUpperMarkerOffset : kLowerMarkerOffset);
                node.setVector4("ObjectColour", geF4v(colour[0], colour[1], colour[2], colour[3]));
            }));
    }
}

void addPlayerHud(enEggList& list, std::int32_t hud, std::int32_t players)
{
    for (const PictureRow& row : kPlayerPictures)
        addPicture(list, row, hud, players);
    for (const TextRow& row : kPlayerTexts)
        addText(list, row, hud, players);
    addLamps(list, hud, players);
}

void addScene(enEggList& list, const HudScene& scene)
{
    addProgressBar(list);
    if (scene.players == 0)
    {
        addText(list, kPlayerTexts[0], 0, 1); // the demonstration's clock
        return;
    }
    for (std::int32_t hud = 0; hud < scene.players; ++hud)
        addPlayerHud(list, hud, scene.players);
}
} // namespace

bool KorlanDemoHudPaceNotes::inked(int note, int x, int y)
{
    if (note < 0 || note >= kNotes || x < 0 || y < 0 || x >= kSide || y >= kSide)
        return false;
    const bool hairpin = note == kHairpinRight || note == kHairpinLeft;
    const bool left = note == kEasyLeft || note == kHairpinLeft;
    const char* const* rows = hairpin ? kHairpinRightRows : kEasyRightRows;
    return rows[y][left ? kSide - 1 - x : x] == '#';
}

bool addDemoHudEggs(enEggList& list, const std::string& scene)
{
    for (const HudScene& known : kScenes)
    {
        if (scene == known.name)
        {
            addScene(list, known);
            return true;
        }
    }
    return false;
}

bool writeDemoHudScenes(const std::string& root)
{
    std::error_code error;
    std::filesystem::create_directories(root + "DataScene/Hud", error);
    for (const HudScene& scene : kScenes)
    {
        enEggList& list = *enEggListManager::instance().createList(enName(scene.name));
        addDemoHudEggs(list, scene.name);
        const bool written = writeSceneFile(root + "DataScene/" + scene.name + ".xml", false);
        enEggListManager::instance().clear();
        if (!written)
            return false;
    }
    return true;
}

unsigned KorlanDemoHudDial::colourAt(int x, int y)
{
    const float dx = static_cast<float>(x) + 0.5f - kRadius;
    const float dy = static_cast<float>(y) + 0.5f - kRadius;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance > kRadius)
        return 0u;
    if (distance > kRadius - kRimWidth)
        return kRim;
    constexpr float kTurn = 6.2831853f;
    for (int tick = 0; tick < kTicks; ++tick)
    {
        const float angle = kTurn * static_cast<float>(tick) / static_cast<float>(kTicks);
        const float ux = std::sin(angle), uy = -std::cos(angle); // clockwise from the top
        const float along = dx * ux + dy * uy;
        if (along >= kTickFrom && along <= kTickTo && std::fabs(dx * uy - dy * ux) < kTickHalfWidth)
            return kTick;
    }
    return kFace;
}
