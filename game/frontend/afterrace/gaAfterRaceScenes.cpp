#include "game/frontend/afterrace/gaAfterRaceScenes.h"

#include "behaviours/ui/enUIMultiImageAI.h"
#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/afterrace/gaFEScreenRaceResultsAI.h"
#include "game/frontend/afterrace/gaFEScreenRaceRetryAI.h"
#include "game/frontend/afterrace/gaFEScreenReplayTheatreAI.h"
#include "game/frontend/afterrace/gaFEScreenTrophyAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/frontend/scene/gaFrontendSceneWidgets.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace
{
constexpr std::int8_t kWidgetTickPriority = 3;
constexpr int kAfterRaceScenesFaceSlot = 0;
constexpr int kAfterRaceScenesButtonSlot = 1;

constexpr float kColumnY = 360.0f;
using gaFrontendSharedNames::kTitleY;
// The lists draw a row a line of the label font apart (12 in the frontend's
// fonts), the first row's line bottom half a line over kColumnY; each car's
// picture, kPictureHeight tall and drawn up from its place, stands
// centred on its row.
constexpr float kAfterRaceScenesRowStep = 12.0f;
constexpr float kPictureHeight = 10.0f;
constexpr float kPictureX = 560.0f;
constexpr float kAfterRaceScenesPictureY = kColumnY + kAfterRaceScenesRowStep / 2.0f + (kAfterRaceScenesRowStep - kPictureHeight) / 2.0f;
constexpr int kPictures = 8;
constexpr const char* kCarPictureBank = "Frontend/RaceResults/SmallCarSheet";
using gaFrontendSharedNames::kCarPictureFormat;
// The menus' button frames: one look a frame, the active one distinct.
constexpr const char* kAfterRaceScenesButtonBank = "Frontend/buttons/StandardButton";

constexpr float kAfterRaceScenesCentreX = 320.0f;
constexpr float kAfterRaceScenesButtonWidth = 128.0f; // the frame's
constexpr float kButtonX = kAfterRaceScenesCentreX - kAfterRaceScenesButtonWidth / 2.0f; // its left edge: centred
constexpr float kFirstButtonY = 300.0f;
constexpr float kButtonStep = 50.0f;
constexpr gaFrontendSceneEggs::Caption kReplayTheatreCaption{5, 0};
// The results, retry and trophy screens title themselves from the broker.
constexpr gaFrontendSceneEggs::Caption kNoCaption{0, 0};

struct column
{
    const char* key;
    float x;
    float justifyX = 0.0f; // 1: the text ends at x
};
// The place's number ends where its suffix begins, so they read as one: "1ST".
constexpr column kResultColumns[] = {{"Frontend/RaceResults/PositionList", 96.0f, 1.0f},
                                     {"Frontend/RaceResults/Position2List", 96.0f},
                                     {"Frontend/RaceResults/NameList", 150.0f},
                                     {"Frontend/RaceResults/TimeList", 380.0f},
                                     {"Frontend/RaceResults/PointsList", 480.0f}};

constexpr column kTrophyLines[] = {{"Frontend/Trophy/TrophyText", 400.0f},
                                   {"Frontend/Trophy/CarUnlockedText", 320.0f},
                                   {"Frontend/Trophy/CarUnlockedText2", 290.0f},
                                   {"Frontend/Trophy/ModeOpenedText", 230.0f},
                                   {"Frontend/Trophy/ModeOpenedText2", 200.0f},
                                   {"Frontend/Trophy/ModeOpenedText3", 170.0f}};

enEgg& addWidgetEgg(enEggList& list, const char* name, float x, float y)
{
    return gaFrontendSceneWidgets::add2dEgg(list, name, kWidgetTickPriority, x, y);
}

// A text bound to a broker value (a StringList draws one line per entry),
// with no literal in front of it.
void addBoundText(enEggList& list, const char* name, const char* key, float x, float y, float justifyX)
{
    enEgg& egg = addWidgetEgg(list, name, x, y);
    gaFrontendSceneWidgets::setSlot(egg, kAfterRaceScenesFaceSlot, enUIText::kClassName,
                                    gaFrontendSceneWidgets::labelParams(key, "", gaFrontendSceneWidgets::kLabelFontText,
                                                                        justifyX));
}

// A button: its text face in slot 0, the standard button of the id in slot 1,
// one above the other in the order given.
void addButtons(enEggList& list, const std::vector<const char*>& texts)
{
    const auto count = static_cast<std::int32_t>(texts.size());
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::int32_t id = i + 1;
        char name[24];
        std::snprintf(name, sizeof name, "Button%d", static_cast<int>(id));
        enEgg& egg = addWidgetEgg(list, name, kButtonX, kFirstButtonY - kButtonStep * static_cast<float>(i));
        egg.imageBank2d = enName(kAfterRaceScenesButtonBank);

        auto face = std::make_unique<enXmlElement>(enName(enUITextButtonAI::kClassName));
        enParamNode faceNode(face.get());
        faceNode.setInt("Font ID#", gaFrontendSceneWidgets::kCaptionFont);
        faceNode.setString("Text String", enName(texts[static_cast<std::size_t>(i)]));
        egg.slots[kAfterRaceScenesFaceSlot].name = enName(enUITextButtonAI::kClassName);
        egg.slots[kAfterRaceScenesFaceSlot].setParams(std::move(face));

        // Its id and paths written out: a button's own writer writes the
        // defaults (id 0, no paths), which no "UI/Active" ever names.
        egg.slots[kAfterRaceScenesButtonSlot].name = enName(gaFrontendStandardButtonAI::kClassName);
        egg.slots[kAfterRaceScenesButtonSlot].setParams(
            gaFrontendSceneWidgets::buttonParams(id, id > 1 ? id - 1 : count, id < count ? id + 1 : 1));
    }
}
} // namespace

void gaAfterRaceScenes::addRaceResults(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenRaceResultsAI::kClassName);
    gaFrontendSceneEggs::addBackdrop(list, kNoCaption);
    addBoundText(list, "ResultsType", "Frontend/RaceResults/ResultsType", kAfterRaceScenesCentreX, kTitleY, 0.5f);
    for (const column& c : kResultColumns)
        addBoundText(list, c.key, c.key, c.x, kColumnY, c.justifyX);
    for (int car = 0; car < kPictures; ++car)
    {
        char key[48];
        std::snprintf(key, sizeof key, kCarPictureFormat, car);
        enEgg& egg = addWidgetEgg(list, key, kPictureX, kAfterRaceScenesPictureY - kAfterRaceScenesRowStep * static_cast<float>(car));
        egg.imageBank2d = enName(kCarPictureBank);
        auto params = std::make_unique<enXmlElement>(enName(enUIMultiImageAI::kClassName));
        enParamNode(params.get()).setString("Image*", enName(key));
        egg.slots[0].name = enName(enUIMultiImageAI::kClassName);
        egg.slots[0].setParams(std::move(params));
    }
}

void gaAfterRaceScenes::addRaceRetry(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenRaceRetryAI::kClassName);
    gaFrontendSceneEggs::addBackdrop(list, kNoCaption);
    addButtons(list, {"RACE AGAIN", "WATCH REPLAY", "CHOOSE RACE", "MAIN MENU"});
}

void gaAfterRaceScenes::addReplayTheatre(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenReplayTheatreAI::kClassName);
    gaFrontendSceneEggs::addBackdrop(list, kReplayTheatreCaption);
    addButtons(list, {"CONTINUE", "WATCH REPLAY"});
}

void gaAfterRaceScenes::addTrophy(enEggList& list)
{
    gaFrontendSceneEggs::addScreenEgg(list, gaFEScreenTrophyAI::kClassName);
    gaFrontendSceneEggs::addBackdrop(list, kNoCaption);
    for (const column& line : kTrophyLines)
        addBoundText(list, line.key, line.key, kAfterRaceScenesCentreX, line.x, 0.5f);
}
