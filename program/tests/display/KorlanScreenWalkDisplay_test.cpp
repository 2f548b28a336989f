// Every screen a player reaches by keys, in one run on a display of its
// own, each checked by its picture: the frontend walk's quick race (title,
// main menu, quick race, mode select, loading, the race with its HUD and
// the pause menu, results, retry), then trips from the main menu to the
// other screens and back. On each picture: something is drawn; every text
// the screen's 2D parts hold in a demo font is found at its place by its
// glyphs; no "NULL" and no unknown-text placeholder anywhere; the active
// button's frame differs from the others'; the value the screen shows is
// there. The pictures are kept as PNG files (see the README).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/ui/enUISliderAI.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendSceneEggs.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/hud/gaHudRankAi.h"
#include "game/race/text/gaLocal.h"
#include "platform/dinput/diTypes.h"
#include "demo/emblems/KorlanDemoEmblems.h"
#include "demo/hud/KorlanDemoHud.h"
#include "demo/stages/KorlanStageTable.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/menus/KorlanFrontendWalk.h"
#include "program/tests/display/KorlanWalkDisplay.h"
#include "program/tests/display/PngFile.h"
#include "program/tests/display/ScreenText.h"
#include "program/tests/display/ShownTexts.h"

namespace
{
constexpr const char* kScenes = "FrontendScreens/";
constexpr const char* kMainMenu = "FrontendScreens/ShortDemo/MainMenu";
constexpr std::int32_t kSceneSteps = 90;
constexpr std::int32_t kSettleSteps = 3;
constexpr std::int32_t kTitleSteps = 300;  // the title's videos, then its prompt
constexpr std::int32_t kTitlePrompt = 4;
constexpr int kFocusPresses = 10; // the most buttons a screen has in a column
constexpr int kHomePresses = 6;
constexpr std::int32_t kLoadingUpdates = 2;
constexpr float kOpaque = 0.9f; // a text drawn fainter is not looked for
// A status shown by an entity of this ending.
const std::string kStatusEnding = "Status";
// A value's caption: the entity of its name, beside it.
const std::string kCaptionEnding = "Name";
// The names of what the progress store keeps a status of, as texts (id,
// variant): the cups, a cup's races, the championship, the challenges and
// the invitation.
constexpr std::pair<std::int32_t, std::int32_t> kStatusNames[] = {
    {9, 28}, {9, 3}, {9, 4}, {9, 27}, {9, 29}, {9, 5}, {9, 6}, {9, 7}, {8, 2}, {8, 4}, {8, 5}};
// The game options' browsing arrows, and whether each points left.
constexpr std::pair<const char*, bool> kBrowseArrows[] = {{"SpeedLeftArrow", true},  {"SpeedRightArrow", false},
                                                           {"GearLeftArrow", true},   {"GearRightArrow", false},
                                                           {"Gear2LeftArrow", true},  {"Gear2RightArrow", false}};
// The game's window, as the graphics card set-up writes a resolution.
constexpr const char* kWindowSize = "640*480";
// The progress store's 600 s of "no time", as a time text.
constexpr const char* kNoTimeShown = "10:00:00";
constexpr int kBackgroundTolerance = 24;
constexpr int kLeastColours = 2; // fewer, and the picture is blank
// The pause menu's rows: the chosen one white, the other (0.8, 0.8, 0.5).
constexpr std::uint32_t kChosenInk = 0xFFFFFF;
constexpr std::uint32_t kOtherInk = 0xCCCC80;
constexpr const char* kRankEntity = gaHudRankAi::kEntityName;
constexpr int kLargeDot = 6; // texels: a glyph at least 18 x 30
// The credits' lines start below the screen: the first is opaque after this many steps.
constexpr const char* kCreditsScene = "Credits";
constexpr std::int32_t kCreditsSteps = 80;
// The graphics options page's rows: each shows the value its setting picks.
constexpr const char* kGraphicsOptions[] = {"ViewDistance",    "TextureQuality",   "TextureDepth",
                                            "DetailPasses",    "ParticleQuality",  "TyretrackQuality",
                                            "SkyQuality",      "ShadowQuality",    "Reflections"};
// A model shown on a screen covers at least this many pixels of its picture.
constexpr int kLeastModelPixels = 200;
constexpr float kMarkerSlack = 2.0f; // a step's progress on the bar
// The main menu's quit button and its popup's choices.
constexpr std::int32_t kQuitButton = 5;
constexpr const char* kSurePopup = "Frontend/MainMenu/SurePopup";
constexpr const char* kSureIndex = "Frontend/MainMenu/SureIndex";
constexpr const char* kSureChooser = "SureChooser"; // the question's popup, on either screen
constexpr std::int32_t kYes = 0;
constexpr std::int32_t kNo = 1;
// The race details' start and leave buttons and its question's popup.
constexpr std::int32_t kStartButton = 1;
constexpr std::int32_t kLeaveButton = 2;
constexpr const char* kRaceDetailsSurePopup = "Frontend/RaceDetails/SurePopup";
// The audio options' music slider, held left until silent: a step at once,
// a pause of 9 updates, then 4 of its 240 units an update.
constexpr const char* kMusicVolume = "Frontend/AudioOptions/MusicVolume";
constexpr std::int32_t kSliderHoldSteps = 90;
constexpr float kKnobSlack = 1.0f; // a texel either way
// A championship's leg for one player: the race run by a computer driver in
// the player's car, then the results and the replay theatre.
constexpr std::int32_t kComputerPlayer = 2;
constexpr std::int32_t kHumanPlayer = 1;
constexpr std::int32_t kNoDevice = 0;
constexpr std::int32_t kLegSteps = 4000;   // the sprint, countdown and all, with room to spare
constexpr std::int32_t kResultsPhaseSteps = 20; // select is taken from the 17th update on
constexpr std::int32_t kReplayButton = 2;
// The results: a place's suffix starts where its number's last frame ends;
// a car's picture is looked at this far in from its left edge, against the
// backdrop this far left of that.
constexpr int kPlaceSlack = 1;
constexpr float kPictureInset = 4.0f;
constexpr float kPictureBeside = 12.0f;

// Where the pictures go: the folder the test was started in (the build
// folder under CTest), unless KORLAN_WALK_PICTURES names another.
std::filesystem::path picturesFolder()
{
    static const std::filesystem::path folder = [] {
        const char* named = std::getenv("KORLAN_WALK_PICTURES");
        return named != nullptr ? std::filesystem::path(named)
                                : std::filesystem::current_path() / "screen-walk";
    }();
    return folder;
}

// A trip from the main menu: each move's keys, then the scene it loads.
// Keys: "N" Return, "E" Escape, "U", "D", "L", "R" the cursor keys, "B"
// Backspace, a small letter its capital's key, "#k" the cursor moved until
// button k is active. A move with a label is checked
// by its picture; one without only leads on.
struct Move
{
    const char* label;
    const char* keys;
    const char* scene;      // under "FrontendScreens/"
    const char* valueKey;   // a broker String (or the first of a StringList) the screen shows, or none
    const char* model = nullptr; // an entity whose 3D model the screen shows
};
struct Trip
{
    std::vector<Move> moves;
};

const std::vector<Trip>& trips()
{
    static const std::vector<Trip> all = {
        {{{nullptr, "#1 N", "QuickRace", nullptr},
          {"race select", "#3 N", "ShortDemo/RaceSelect", "Frontend/RaceSelect/RowText"},
          {nullptr, "E", "QuickRace", nullptr},
          {"vehicle select", "#4 N", "ShortDemo/VehicleSelect", nullptr, "Car"},
          {nullptr, "E", "QuickRace", nullptr},
          {"set-up page 1", "#5 N", "VehicleSetup4", nullptr, "Car"},
          {"set-up page 2", "R", "VehicleSetup", nullptr},
          {"set-up page 3", "R", "VehicleSetup2", nullptr},
          {"set-up page 4", "R", "VehicleSetup3", nullptr}}},
        {{{"options", "#3 N", "Options", nullptr},
          {"controller options", "#1 N", "PCControllerOptions", nullptr},
          {"controller set-up", "#1 N", "PCControllerSetup", nullptr}}},
        {{{nullptr, "#3 N", "Options", nullptr}, {"game options", "#2 N", "GameOptions", nullptr}}},
        {{{nullptr, "#3 N", "Options", nullptr},
          {"graphics", "#3 N", "GraphicsMain", nullptr},
          {"graphics options", "#1 N", "GraphicsOptions", nullptr}}},
        {{{nullptr, "#3 N", "Options", nullptr},
          {nullptr, "#3 N", "GraphicsMain", nullptr},
          {"graphics card set-up", "#2 N", "PCGraphicsCardSetup", nullptr}}},
        {{{nullptr, "#3 N", "Options", nullptr}, {"audio options", "#4 N", "AudioOptions", nullptr}}},
        {{{nullptr, "#3 N", "Options", nullptr}, {"credits", "#5 N", "Credits", nullptr}}},
        {{{"progress 1", "#4 N", "Progress", nullptr},
          {"progress 2", "R", "Progress2", nullptr},
          {"progress 3", "R", "Progress3", nullptr},
          {"progress 4", "R", "Progress4", nullptr}}},
        {{{"multiplayer", "#2 N", "MultiplayerSelect", nullptr},
          {"LAN options", "#1 N", "LANOptions", nullptr},
          {"browser", "", "NetworkGames", nullptr},
          {"lobby", "N", "NetworkHost", nullptr},
          {"network race options", "#4 N", "NetworkOptions", nullptr}}},
        // Split screen from here on: the game select is the two players'.
        {{{nullptr, "#2 N", "MultiplayerSelect", nullptr},
          {"game select", "#2 N", "ShortDemo/GameSelect", nullptr},
          {"challenge select", "#5 N", "Challenge", nullptr}}},
        {{{nullptr, "#2 N", "MultiplayerSelect", nullptr},
          {nullptr, "#2 N", "ShortDemo/GameSelect", nullptr},
          {"quick race, two players", "#1 N", "QuickRace2", nullptr}}},
        // The name entry takes the championship's code word (it replaces
        // the stored name "PLAYER"), which opens the championship.
        {{{nullptr, "#3 N", "Options", nullptr},
          {nullptr, "#2 N", "GameOptions", nullptr},
          {nullptr, "#4 N", "Name", nullptr},
          {nullptr, "BBBBBB palisadegrove E", "GameOptions", nullptr}}},
        {{{nullptr, "#2 N", "MultiplayerSelect", nullptr},
          {nullptr, "#2 N", "ShortDemo/GameSelect", nullptr},
          {"championship start", "#3 N", "KorlanStart", nullptr},
          {"championship level", "#1 N", "KorlanLevel", nullptr},
          {"vehicle select, championship", "#1 N", "ShortDemo/VehicleSelect", nullptr, "Car"}}},
        // Last: the cup's race details are left only through their question.
        {{{nullptr, "#2 N", "MultiplayerSelect", nullptr},
          {nullptr, "#2 N", "ShortDemo/GameSelect", nullptr},
          {"cup select", "#2 N", "CupSelect", nullptr, "CupModel"},
          {"vehicle select, cup", "N", "ShortDemo/VehicleSelect", nullptr},
          // The second player's car, then the cup's first race.
          {"vehicle select, player 2", "N", "ShortDemo/VehicleSelect", nullptr},
          {"race details, two players", "N", "RaceDetails2", "Frontend/RaceDetails/CurrentRaceString", "Car"}}},
    };
    return all;
}

enBroker& walkBroker()
{
    return enBroker::instance();
}

std::string upper(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// The buttons on the screen (standard buttons and list widgets), by id.
struct ShownButton
{
    std::string entity;
    std::int32_t id = 0;
};
std::vector<ShownButton> shownButtons()
{
    std::vector<ShownButton> buttons;
    forEachShownPart([&](const enEntity& entity, const en2d&) {
        const std::string name = entity.getName().getText() ? entity.getName().getText() : "";
        for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
        {
            if (const auto* button = dynamic_cast<const gaFrontendStandardButtonAI*>(entity.getAI(slot)))
            {
                if (button->isVisible())
                    buttons.push_back({name, button->getButtonId()});
            }
            else if (const auto* chooser = dynamic_cast<const gaFrontendMultistateAI*>(entity.getAI(slot)))
                buttons.push_back({name, chooser->getButtonId()});
        }
    });
    return buttons;
}

class KorlanScreenWalkDisplay : public KorlanWalkDisplay
{
protected:
    KorlanScreenWalkDisplay() : KorlanWalkDisplay("korlan-screen-walk-display") {}

    void fail(const std::string& label, const std::string& what)
    {
        const std::string line = label + ": " + what;
        m_failures.push_back(line);
        // As found, so a run cut short still says what it saw.
        std::printf("failed: %s\n", line.c_str());
        std::fflush(stdout);
    }

    // The screen's picture, kept and checked.
    bool look(const std::string& label, const char* valueKey)
    {
        CapturedFrame frame;
        if (!capture(frame, "screen"))
        {
            fail(label, "no picture");
            return false;
        }
        ++m_looked;
        m_labels.push_back(label);
        std::printf("looking at: %s\n", label.c_str());
        char number[8];
        std::snprintf(number, sizeof number, "%02d-", m_looked);
        std::string file = label;
        std::replace(file.begin(), file.end(), ' ', '-');
        std::replace(file.begin(), file.end(), ',', '-');
        PngFile::write((picturesFolder() / (number + file + ".png")).string(), frame);

        m_lastFrame = frame;
        const ScreenText screen(frame);
        if (screen.colours(kLeastColours) < kLeastColours)
            fail(label, "the picture is blank");
        std::vector<ShownTextFound> found = checkTexts(label, screen);
        for (const char* bad : {"NULL", "UNKNOWN"})
            if (const ScreenText::Found at = screen.find(bad); at.found)
                fail(label, std::string("\"") + bad + "\" drawn at (" + std::to_string(at.x) + ", " +
                                std::to_string(at.y) + ")");
        checkActiveButton(label, screen, found);
        if (valueKey != nullptr)
            checkValue(label, screen, valueKey);
        m_lastFound = found;
        return true;
    }

    struct ShownTextFound
    {
        ShownText text;
        ScreenText::Found at;
    };

    // Every opaque text of a demo font on the screen, at its place.
    std::vector<ShownTextFound> checkTexts(const std::string& label, const ScreenText& screen)
    {
        std::vector<ShownTextFound> found;
        m_faint.clear();
        const std::vector<ShownText> texts = shownTexts();
        checkStatusesBesideNames(label, texts);
        for (const ShownText& text : texts)
        {
            if (text.text.find_first_not_of(' ') == std::string::npos || text.x < 0.0f || text.y < 0.0f ||
                text.x > ScreenText::kScreenWidth - 4.0f || text.y > ScreenText::kScreenHeight - 4.0f)
                continue;
            checkIsAValue(label, text);
            if (text.alpha < kOpaque)
            {
                m_faint.push_back(text);
                continue;
            }
            const std::string shown = upper(text.text);
            for (const std::string bad : {"NULL", gaLocal::kUnknown})
                if (shown.find(bad) != std::string::npos)
                    fail(label, "\"" + text.text + "\" in " + text.entity);
            for (const char c : text.text)
                if (!KorlanDemoGlyphs::known(c))
                    fail(label, std::string("'") + c + "' of \"" + text.text + "\" in " + text.entity +
                                    " has no glyph in its font");
            const ScreenText::Found at = screen.find(text.text, near(text), {}, text.dot);
            if (!at.found)
                fail(label, "\"" + text.text + "\" of " + text.entity + " is not drawn at (" +
                                std::to_string(static_cast<int>(text.x)) + ", " +
                                std::to_string(static_cast<int>(text.y)) + ")");
            found.push_back({text, at});
        }
        if (found.empty())
            fail(label, "no text on the screen");
        return found;
    }

    // A value a player reads is one: no store's "no time" shown as a time,
    // no float printed raw with its six decimals ("600.000000").
    void checkIsAValue(const std::string& label, const ShownText& text)
    {
        static const std::regex kRawFloat("[0-9]\\.[0-9]{6}");
        if (text.text.find(kNoTimeShown) != std::string::npos)
            fail(label, "\"" + text.text + "\" in " + text.entity + " shows the stores' no-time as a time");
        if (std::regex_search(text.text, kRawFloat))
            fail(label, "\"" + text.text + "\" in " + text.entity + " prints a float raw");
        // A status is a word, a place or nothing, never the store's number ("CUP WON 0").
        static const std::regex kNumber("[0-9]+");
        const std::string entity = text.entity;
        const bool status = entity.size() >= kStatusEnding.size() &&
                            entity.compare(entity.size() - kStatusEnding.size(), kStatusEnding.size(), kStatusEnding) == 0;
        if (status && std::regex_match(text.text, kNumber))
            fail(label, "\"" + text.text + "\" in " + text.entity + " shows the store's number as a status");
    }

    // A cup's, a race's or a mode's status beside its name is a word, a place
    // or nothing, never the store's number ("TORVEL CUP 0"), whatever the
    // value's entity is called.
    void checkStatusesBesideNames(const std::string& label, const std::vector<ShownText>& texts)
    {
        static const std::regex kNumber("[0-9]+");
        std::vector<std::string> names;
        for (const auto& [id, variant] : kStatusNames)
            if (const char* name = gaLocal::instance().textVariant(id, variant))
                names.push_back(upper(name));
        for (const ShownText& value : texts)
        {
            if (!std::regex_match(value.text, kNumber))
                continue;
            for (const ShownText& caption : texts)
                if (caption.entity == value.entity + kCaptionEnding &&
                    std::find(names.begin(), names.end(), upper(caption.text)) != names.end())
                    fail(label, "\"" + caption.text + " " + value.text + "\" in " + value.entity +
                                    " shows the store's number beside the name");
        }
    }

    // What a 2D part draws: the pixels the picture loses without it, their
    // box and how many lie in each column; false without both pictures.
    struct DrawnPixels
    {
        int left = ScreenText::kScreenWidth, right = -1, top = ScreenText::kScreenHeight, bottom = -1, count = 0;
        std::vector<int> columns = std::vector<int>(ScreenText::kScreenWidth, 0);
    };
    bool drawnBy(en2d& part, const char* name, CapturedFrame& shown, DrawnPixels& drawn)
    {
        CapturedFrame bare;
        const auto flags = part.flags;
        bool captured = capture(shown, name);
        part.flags &= ~en2d::kVisible;
        captured = captured && capture(bare, name);
        part.flags = flags;
        if (!captured)
            return false;
        const ScreenText with(shown), without(bare);
        for (int y = 0; y < ScreenText::kScreenHeight; ++y)
            for (int x = 0; x < ScreenText::kScreenWidth; ++x)
            {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                if (with.at(px, py) == without.at(px, py))
                    continue;
                ++drawn.columns[static_cast<std::size_t>(x)];
                ++drawn.count;
                drawn.left = std::min(drawn.left, x);
                drawn.right = std::max(drawn.right, x);
                drawn.top = std::min(drawn.top, y);
                drawn.bottom = std::max(drawn.bottom, y);
            }
        return true;
    }

    // Each browsing arrow shown points its way: the pixels it draws (those
    // the picture loses without it) fill part of its box, not all of it as a
    // flat square would, and lie thicker at its base than at its point.
    void expectArrowsPointing(const std::string& label)
    {
        int shownArrows = 0;
        for (const auto& [name, pointsLeft] : kBrowseArrows)
        {
            enEntity* arrow = enEntityManager::instance().findEntity(enName(name));
            if (arrow == nullptr || arrow->get2d() == nullptr || (arrow->get2d()->flags & en2d::kVisible) == 0)
                continue;
            ++shownArrows;
            CapturedFrame shown;
            DrawnPixels drawn;
            if (!drawnBy(*arrow->get2d(), "arrow", shown, drawn))
                return fail(label, std::string("no pictures of ") + name);
            const int left = drawn.left, right = drawn.right, top = drawn.top, bottom = drawn.bottom;
            const int inked = drawn.count;
            const std::vector<int>& columns = drawn.columns;
            if (right < 0)
            {
                fail(label, std::string(name) + " draws nothing");
                continue;
            }
            const int box = (right - left + 1) * (bottom - top + 1);
            const int point = columns[static_cast<std::size_t>(pointsLeft ? left : right)];
            const int base = columns[static_cast<std::size_t>(pointsLeft ? right : left)];
            if (inked * 4 > box * 3 || point >= base)
                fail(label, std::string(name) + " is no arrow: " + std::to_string(inked) + " of its box's " +
                                std::to_string(box) + " pixels, " + std::to_string(point) + " at its point and " +
                                std::to_string(base) + " at its base");
        }
        if (shownArrows == 0)
            fail(label, "no browsing arrow shown");
    }

    // The graphics card's resolutions: the window's own size among them, and chosen.
    void expectWindowSizeOffered(const std::string& label)
    {
        const enStringList* list = walkBroker().getStringList(enName("Frontend/GraphicsCardOptions/ResList"));
        const std::int32_t index = walkBroker().getInt(enName("Frontend/GraphicsCardOptions/ResIndex"));
        std::string offered;
        for (std::size_t k = 0; list != nullptr && k < list->size(); ++k)
            offered += std::string(" ") + ((*list)[k].getText() ? (*list)[k].getText() : "");
        const bool chosen = list != nullptr && index >= 0 && static_cast<std::size_t>(index) < list->size() &&
                            std::string((*list)[static_cast<std::size_t>(index)].getText()) == kWindowSize;
        if (!chosen)
            fail(label, std::string("the window's ") + kWindowSize + " is not the chosen resolution of" + offered +
                            " (index " + std::to_string(index) + ")");
    }

    // The glyph frame's top left, give or take a glyph's size: the
    // renderer's half-texel offset and a text's own baseline.
    static ScreenText::Region near(const ShownText& text)
    {
        const int slackX = text.dot * 2 + 2;
        const int slackY = text.dot * KorlanDemoGlyphs::kFrameDots[1] + 2;
        ScreenText::Region region;
        region.left = static_cast<int>(text.x) - slackX;
        region.right = static_cast<int>(text.x) + slackX;
        region.top = static_cast<int>(text.y) - slackY;
        region.bottom = static_cast<int>(text.y) + slackY;
        return region;
    }

    // The active button's caption stands on another colour than every
    // other's; a disabled one's caption is faint, and looked for as such.
    void checkActiveButton(const std::string& label, const ScreenText& screen, const std::vector<ShownTextFound>& found)
    {
        const std::int32_t active = walkBroker().getInt(enName("UI/Active"));
        std::vector<ShownButton> buttons = shownButtons();
        const ScreenText::Found* activeAt = nullptr;
        std::vector<const ScreenText::Found*> others;
        for (const ShownButton& button : buttons)
            for (const ShownTextFound& text : found)
                if (text.text.entity == button.entity && text.at.found)
                {
                    if (button.id == active)
                        activeAt = &text.at;
                    else
                        others.push_back(&text.at);
                    break;
                }
        if (buttons.size() < 2)
            return;
        ScreenText::Found faintAt;
        for (const ShownButton& button : buttons)
            for (const ShownText& text : m_faint)
                if (activeAt == nullptr && button.id == active && text.entity == button.entity)
                    if (faintAt = screen.find(text.text, near(text), {}, text.dot); faintAt.found)
                        activeAt = &faintAt;
        if (activeAt == nullptr)
        {
            fail(label, "no caption found on the active button " + std::to_string(active));
            return;
        }
        for (const ScreenText::Found* other : others)
            if (CapturedFrame::near(other->background, activeAt->background, kBackgroundTolerance))
                fail(label, "the active button " + std::to_string(active) + " looks like another");
    }

    void checkValue(const std::string& label, const ScreenText& screen, const char* key)
    {
        std::string value;
        if (const enStringList* list = walkBroker().getStringList(enName(key)); list != nullptr && !list->empty())
            value = (*list)[0].getText() != nullptr ? (*list)[0].getText() : "";
        else if (const char* text = walkBroker().getStringText(key).getText())
            value = text;
        if (value.empty())
            fail(label, std::string(key) + " holds nothing to show");
        else if (!screen.find(value).found)
            fail(label, std::string(key) + "'s \"" + value + "\" is not drawn");
    }

    void press(char key)
    {
        switch (key)
        {
        case 'N': m_run.press(diKey::Return); break;
        case 'E': m_run.press(diKey::Escape); break;
        case 'U': m_run.press(diKey::Up); break;
        case 'D': m_run.press(diKey::Down); break;
        case 'L': m_run.press(diKey::Left); break;
        case 'R': m_run.press(diKey::Right); break;
        case 'B': m_run.press(diKey::Backspace); break;
        default:
            // A small letter types its capital.
            if (const int letter = letterKey(static_cast<char>(std::toupper(static_cast<unsigned char>(key))));
                std::islower(static_cast<unsigned char>(key)) && letter != 0)
                m_run.press(letter);
            else
                ADD_FAILURE() << "no key " << key;
        }
    }

    bool focus(std::int32_t id)
    {
        const auto active = [] { return walkBroker().getInt(enName("UI/Active")); };
        for (int k = 0; k < kFocusPresses && active() != id; ++k)
            press('D');
        for (int k = 0; k < kFocusPresses && active() != id; ++k)
            press('U');
        return active() == id;
    }

    // The move's keys, then its scene's load; false when it never came.
    bool make(const Move& move, const std::string& label)
    {
        const std::size_t before = m_run.loads().size();
        const std::string keys = move.keys;
        for (std::size_t k = 0; k < keys.size(); ++k)
        {
            if (keys[k] == ' ')
                continue;
            if (keys[k] == '#')
            {
                const std::int32_t id = keys[++k] - '0';
                if (!focus(id))
                    fail(label, "button " + std::to_string(id) + " never became active");
                continue;
            }
            press(keys[k]);
        }
        const std::string scene = std::string(kScenes) + move.scene;
        const bool loaded =
            m_run.loadedSince(before, scene.c_str()) ||
            (keys.find_first_not_of(' ') == std::string::npos && !m_run.loads().empty() &&
             m_run.loads().back().scene == scene) ||
            m_run.stepUntil([&] { return m_run.loadedSince(before, scene.c_str()); }, kSceneSteps);
        if (!loaded)
        {
            fail(label, "\"" + scene + "\" did not load (last: \"" +
                            (m_run.loads().empty() ? std::string() : m_run.loads().back().scene) + "\")");
            return false;
        }
        m_run.steps(kSettleSteps);
        return true;
    }

    // The entity's model draws: the same frame drawn again without it loses
    // many pixels. Told as the model's own failure, whatever the screen's.
    void expectModelDrawn(const std::string& screen, const char* name)
    {
        const std::string label = "model on " + screen;
        enEntity* entity = enEntityManager::instance().findEntity(enName(name));
        if (entity == nullptr || entity->get3d().getModelName() == enName())
            return fail(label, std::string(name) + " holds no model");
        CapturedFrame shown, hidden;
        en3d& part = entity->get3d();
        const std::uint32_t flags = part.flags;
        const bool captured = capture(shown, "model") && ((part.flags &= ~en3d::kVisible), capture(hidden, "model"));
        part.flags = flags;
        if (!captured || shown.pixels.size() != hidden.pixels.size())
            return fail(label, "no pictures of " + std::string(name));
        std::size_t changed = 0;
        for (std::size_t k = 0; k < shown.pixels.size(); ++k)
            changed += shown.pixels[k] != hidden.pixels[k] ? 1 : 0;
        if (changed < kLeastModelPixels)
            fail(label, std::string(name) + "'s model is not drawn (" + std::to_string(changed) + " pixels)");
    }

    // Back to the main menu with Escape.
    void home()
    {
        for (int k = 0; k < kHomePresses; ++k)
        {
            if (!m_run.loads().empty() && m_run.loads().back().scene == kMainMenu)
                break;
            const std::size_t before = m_run.loads().size();
            press('E');
            m_run.stepUntil([&] { return m_run.loads().size() > before; }, kSceneSteps);
        }
        m_run.steps(kSettleSteps);
    }

    // KORLAN_WALK_TRIPS ("3,9") walks only those trips, counted from 0, and
    // skips the quick race: a narrower run while a screen is worked on.
    static bool tripChosen(std::size_t index)
    {
        const char* chosen = std::getenv("KORLAN_WALK_TRIPS");
        if (chosen == nullptr)
            return true;
        const std::string list = std::string(",") + chosen + ",";
        return list.find("," + std::to_string(index) + ",") != std::string::npos;
    }

    // The open question's selection arrow stands at its chosen row: its
    // pixels (those the picture loses without it) lie left of the row's
    // glyphs and within their height, clear of every other row.
    void expectMarkerAtChosenRow(const std::string& label)
    {
        const enEntity* chooser = enEntityManager::instance().findEntity(enName(kSureChooser));
        const gaFrontendPopupAI* popup = nullptr;
        for (int slot = 0; chooser != nullptr && popup == nullptr && slot < enEntity::kBehaviourSlots; ++slot)
            popup = dynamic_cast<const gaFrontendPopupAI*>(chooser->getAI(slot));
        enEntity* arrow = popup != nullptr ? popup->getSelectionArrow() : nullptr;
        if (arrow == nullptr || arrow->get2d() == nullptr || (arrow->get2d()->flags & en2d::kVisible) == 0)
            return fail(label, "no selection arrow shown");
        CapturedFrame shown;
        DrawnPixels drawnPixels;
        if (!drawnBy(*arrow->get2d(), "marker", shown, drawnPixels))
            return fail(label, "no pictures of the selection arrow");
        const ScreenText withArrow(shown);
        const int left = drawnPixels.left, right = drawnPixels.right, top = drawnPixels.top,
                  bottom = drawnPixels.bottom;
        if (right < 0)
            return fail(label, "the selection arrow draws nothing");
        const std::string drawn = "the selection arrow at x " + std::to_string(left) + " to " + std::to_string(right) +
                                  ", y " + std::to_string(top) + " to " + std::to_string(bottom);
        const ScreenText::Found* chosen = nullptr;
        std::vector<ScreenText::Found> rows;
        for (const ShownText& text : shownTexts())
            if (popup->getMenu() != nullptr && text.entity == popup->getMenu()->getName().getText())
                rows.push_back(withArrow.find(text.text, near(text), {}, text.dot));
        for (const ScreenText::Found& row : rows)
            if (row.found && CapturedFrame::near(row.ink, kChosenInk, kBackgroundTolerance))
                chosen = &row;
        if (chosen == nullptr)
            return fail(label, "no chosen row drawn beside " + drawn);
        const int glyphs = KorlanDemoGlyphs::kFrameDots[1] * ScreenText::kMenuDot;
        if (top < chosen->y || bottom >= chosen->y + glyphs || right >= chosen->x)
            fail(label, drawn + " does not stand at its chosen row at (" + std::to_string(chosen->x) + ", " +
                            std::to_string(chosen->y) + ")");
        for (const ScreenText::Found& row : rows)
            if (&row != chosen && row.found && top < row.y + glyphs && bottom >= row.y)
                fail(label, drawn + " reaches the row at y " + std::to_string(row.y));
    }

    // The main menu's quit popup opened on its button: its rows drawn, the
    // focus held while it is open (Up chooses "YES", not the button above),
    // the arrow at the chosen row before and after, and Escape closes it,
    // the choice as it was.
    void quitPopup()
    {
        const char* label = "quit popup";
        const std::size_t before = m_run.loads().size();
        if (!focus(kQuitButton))
            fail(label, "the quit button never became active");
        press('N');
        m_run.steps(kSettleSteps);
        if (!walkBroker().getBool(enName(kSurePopup)))
            fail(label, "Return on the quit button did not open it");
        expectMarkerAtChosenRow("quit popup, \"NO\" chosen");
        press('U');
        m_run.steps(kSettleSteps);
        if (walkBroker().getInt(enName("UI/Active")) != kQuitButton)
            fail(label, "Up moved the focus off the open popup to " +
                            std::to_string(walkBroker().getInt(enName("UI/Active"))));
        if (walkBroker().getInt(enName(kSureIndex)) != kYes)
            fail(label, "Up did not choose \"YES\"");
        look(label, nullptr);
        expectMarkerAtChosenRow(label);
        press('E');
        m_run.steps(kSettleSteps);
        if (walkBroker().getBool(enName(kSurePopup)))
            fail(label, "Escape did not close it");
        if (walkBroker().getInt(enName(kSureIndex)) != kNo)
            fail(label, "Escape did not put \"NO\" back");
        if (m_run.loads().size() != before)
            fail(label, "the popup's keys changed the screen to \"" + m_run.loads().back().scene + "\"");
    }

    // The race details left through their question: the leave button opens
    // it, Up chooses "YES", Return leaves to the mode's menu.
    void leaveRaceDetails(const std::string& label, const char* modeScene)
    {
        const std::size_t before = m_run.loads().size();
        if (!focus(kLeaveButton))
            fail(label, "the leave button never became active");
        press('N');
        m_run.steps(kSettleSteps);
        if (!walkBroker().getBool(enName(kRaceDetailsSurePopup)))
            fail(label, "Return on the leave button did not open its question");
        expectMarkerAtChosenRow(label + ", the question");
        press('U');
        m_run.steps(kSettleSteps);
        expectMarkerAtChosenRow(label + ", \"YES\" chosen");
        press('N');
        const std::string scene = std::string(kScenes) + modeScene;
        if (!m_run.stepUntil([&] { return m_run.loadedSince(before, scene.c_str()); }, kSceneSteps))
            fail(label, "\"YES\" did not leave to \"" + scene + "\"");
        m_run.steps(kSettleSteps);
    }

    // Each slider's track is drawn across its knob's whole travel and no
    // further, and its knob stands on it where the percentage beside it says.
    void expectSlidersOnTracks(const std::string& label)
    {
        std::vector<std::pair<enEntity*, const enUISliderAI*>> sliders;
        forEachShownPart([&](const enEntity& entity, const en2d&) {
            if (const auto* slider = dynamic_cast<const enUISliderAI*>(entity.getAI(0)))
                sliders.emplace_back(const_cast<enEntity*>(&entity), slider);
        });
        if (sliders.empty())
            fail(label, "no slider shown");
        for (const auto& [knob, slider] : sliders)
            expectSliderOnTrack(label, *knob, *slider);
    }

    void expectSliderOnTrack(const std::string& label, enEntity& knob, const enUISliderAI& slider)
    {
        using gaFrontendSceneEggs::kSliderKnobSide;
        const std::string name = knob.getName().getText();
        const std::unique_ptr<enXmlElement> params = slider.writeParams();
        const enParamNode node(params.get());
        std::int32_t minCoord = 0, maxCoord = 0;
        enName valueKey;
        node.getInt("Min Coord", minCoord);
        node.getInt("Max Coord", maxCoord);
        node.getString("Slider Value*", valueKey);
        const std::string textKey = std::string(valueKey.textOrEmpty()) + "Text";
        const char* shown = walkBroker().getStringText(textKey.c_str()).getText();
        int percent = -1;
        if (shown == nullptr || std::sscanf(shown, "%d", &percent) != 1)
            return fail(label, name + " shows no percentage");

        // The track alone: the knob hidden for one picture.
        en2d& part = *knob.get2d();
        CapturedFrame bare;
        const auto flags = part.flags;
        part.flags &= ~en2d::kVisible;
        const bool captured = capture(bare, "track");
        part.flags = flags;
        if (!captured)
            return fail(label, "no picture of " + name + "'s track");
        const ScreenText track(bare), screen(m_lastFrame);
        // Along the knob's middle row (the screen's y down).
        const float lineY = ScreenText::kScreenHeight - (part.matrix.position().y + kSliderKnobSide / 2.0f) + 0.5f;
        const auto inked = [lineY](const ScreenText& picture, int x, std::uint32_t ink) {
            return CapturedFrame::near(picture.at(static_cast<float>(x) + 0.5f, lineY), ink, kBackgroundTolerance);
        };
        const int first = minCoord, end = maxCoord + kSliderKnobSide; // the knob's travel, its far edge excluded
        int gaps = 0;
        for (int x = first; x < end; ++x)
            gaps += inked(track, x, KorlanDemoSlider::kTrackInk) ? 0 : 1;
        if (gaps > 0)
            fail(label, name + "'s track misses " + std::to_string(gaps) + " of the " + std::to_string(end - first) +
                            " points of its knob's travel");
        if (inked(track, first - 2, KorlanDemoSlider::kTrackInk) || inked(track, end + 1, KorlanDemoSlider::kTrackInk))
            fail(label, name + "'s track runs past its knob's travel");

        // The shown percentage is truncated: the knob's left edge lies from
        // its place to the next percent's.
        int left = -1, right = -1;
        for (int x = first - 2; x < end + 2; ++x)
            if (inked(screen, x, KorlanDemoSlider::kKnobInk))
            {
                left = left < 0 ? x : left;
                right = x;
            }
        const float range = static_cast<float>(maxCoord - minCoord);
        const float low = static_cast<float>(minCoord) + range * static_cast<float>(percent) / 100.0f - kKnobSlack;
        const float high = static_cast<float>(minCoord) + range * static_cast<float>(percent + 1) / 100.0f + kKnobSlack;
        if (left < 0)
            fail(label, name + "'s knob is not on its track");
        else if (static_cast<float>(left) < low || static_cast<float>(left) > high ||
                 std::abs(right - left + 1 - kSliderKnobSide) > 1)
            fail(label, name + "'s knob covers x " + std::to_string(left) + " to " + std::to_string(right) +
                            ", not its place for " + shown + " from " + std::to_string(static_cast<int>(low)));
    }

    // The audio options: the sliders on their tracks at the stored volumes,
    // then the music held left to silence, its knob at the track's start.
    void audioSliders(const std::string& label)
    {
        expectSlidersOnTracks(label);
        m_run.setKey(diKey::Left, true);
        m_run.steps(kSliderHoldSteps);
        m_run.setKey(diKey::Left, false);
        m_run.steps(kSettleSteps);
        const std::string silenced = label + ", music silenced";
        if (walkBroker().getFloat(enName(kMusicVolume)) != 0.0f)
            fail(silenced, "holding left left the music at " +
                               std::to_string(walkBroker().getFloat(enName(kMusicVolume))));
        look(silenced, (std::string(kMusicVolume) + "Text").c_str());
        expectSlidersOnTracks(silenced);
    }

    // The scene's load within the steps, else a failure told under the label.
    bool awaitScene(const std::string& label, std::size_t since, const std::string& scene, std::int32_t most)
    {
        if (m_run.loadedSince(since, scene.c_str()) ||
            m_run.stepUntil([&] { return m_run.loadedSince(since, scene.c_str()); }, most))
            return true;
        fail(label, "\"" + scene + "\" did not load (last: \"" +
                        (m_run.loads().empty() ? std::string() : m_run.loads().back().scene) + "\")");
        return false;
    }

    // A championship for one player from the main menu's game select: the
    // race details, the first leg's country on the way to the loading
    // screen, the leg driven home by a computer driver in the player's car,
    // its results and the replay theatre; continuing there opens the second
    // leg's race details.
    void championshipLeg()
    {
        home();
        const std::vector<Move> toDetails = {
            {"game select, one player", "#6 N", "ShortDemo/GameSelect", nullptr},
            {nullptr, "#3 N", "KorlanStart", nullptr},
            {nullptr, "#1 N", "KorlanLevel", nullptr},
            {nullptr, "#1 N", "ShortDemo/VehicleSelect", nullptr},
            {"race details", "N", "RaceDetails", "Frontend/RaceDetails/CurrentRaceString", "Car"}};
        for (const Move& move : toDetails)
        {
            const std::string label = move.label != nullptr ? move.label : std::string("to ") + move.scene;
            if (!make(move, label))
                return;
            if (move.label != nullptr)
                look(label, move.valueKey);
            if (move.model != nullptr)
                expectModelDrawn(label, move.model);
        }

        // The country's screen writes the leg's country and passes on to the
        // loading screen in its first update, before anything of its own is
        // drawn: the loading screen shows what it wrote.
        const std::size_t before = m_run.loads().size();
        const std::string countryScene = std::string(kScenes) + "CountryDetails";
        if (!focus(kStartButton))
            fail("race details", "the start button never became active");
        press('N');
        if (!awaitScene("country details", before, std::string(kScenes) + "Loading", kSceneSteps))
            return;
        if (!m_run.loadedSince(before, countryScene.c_str()))
            fail("country details", "the loading screen came without \"" + countryScene + "\" before it");
        m_run.steps(kLoadingUpdates);
        look("country details, on the loading screen", "Frontend/CountryDetails/CountryText");
        checkValue("country details, on the loading screen", ScreenText(m_lastFrame),
                   "Frontend/CountryDetails/DescriptionText");

        // Once the race is set up and its scene asked for, car 0 is a
        // computer's with no device.
        gaRaceData& race = gaRaceData::instance();
        std::string stage;
        m_run.setBeforeFilesHook([&] {
            // The first scene asked for that is not the frontend's is the stage's.
            const std::string requested = KorlanFrontendRun::requestedScene();
            if (!stage.empty() || requested.empty() || requested.rfind(kScenes, 0) == 0 || requested == "Frontend")
                return;
            stage = requested;
            race.setCarPlayerType(0, kComputerPlayer);
            race.setPlayerDeviceMap(0, kNoDevice);
        });
        const bool started = m_run.stepUntil([&] { return !stage.empty() && m_run.loadedSince(before, stage.c_str()); },
                                             kSceneSteps);
        m_run.setBeforeFilesHook(nullptr);
        if (!started)
        {
            std::string loads;
            for (std::size_t k = before; k < m_run.loads().size(); ++k)
                loads += " \"" + m_run.loads()[k].scene + "\"";
            return fail("championship leg", "the race never loaded; loads since the race details:" + loads);
        }
        if (!m_run.stepUntil([&] { return race.getCarFinished(0); }, kLegSteps))
            return fail("championship leg", "car 0 never finished " + stage);
        // The player's again, the race counts its one player home.
        race.setCarPlayerType(0, kHumanPlayer);
        if (!m_run.stepUntil([] { return walkBroker().getBool(enName("Sound/Music/FinishLoop")); }, kSceneSteps))
            return fail("championship leg", "the results phase never began with car 0 home");
        m_run.steps(kResultsPhaseSteps);
        const std::size_t finished = m_run.loads().size();
        press('N');
        if (!awaitScene("results, championship", finished, std::string(kScenes) + "RaceResults", kSceneSteps))
            return;
        m_run.steps(kSettleSteps);
        look("results, championship", "Frontend/RaceResults/NameList");

        if (!make({"replay theatre", "N", "ReplayTheatre", nullptr}, "replay theatre"))
            return;
        look("replay theatre", nullptr);
        // The replay, watched to its end, comes back to the theatre.
        const std::size_t beforeReplay = m_run.loads().size();
        if (!focus(kReplayButton))
            fail("replay theatre", "the replay button never became active");
        press('N');
        const std::string theatre = std::string(kScenes) + "ReplayTheatre";
        if (!awaitScene("replay theatre, after the replay", beforeReplay, theatre, kLegSteps))
            return;
        if (!m_run.loadedSince(beforeReplay, stage.c_str()))
            fail("replay theatre, after the replay", "the replay did not load " + stage);
        m_run.steps(kSettleSteps);
        look("replay theatre, after the replay", nullptr);
        // Continue hands the leg to the championship, which opens the next one.
        if (!make({"race details, second leg", "#1 N", "RaceDetails", nullptr}, "race details, second leg"))
            return;
        look("race details, second leg", "Frontend/RaceDetails/CurrentRaceString");
        if (race.getRaceId() != 1)
            fail("race details, second leg",
                 "the race is " + std::to_string(race.getRaceId()) + ", not the second leg");
        leaveRaceDetails("race details, second leg", "KorlanStart");
    }

    void walkTrips()
    {
        home();
        quitPopup();
        for (std::size_t index = 0; index < trips().size(); ++index)
        {
            if (!tripChosen(index))
                continue;
            const Trip& trip = trips()[index];
            home();
            for (const Move& move : trip.moves)
            {
                const std::string label = move.label != nullptr ? move.label : std::string("to ") + move.scene;
                if (!make(move, label))
                    break;
                if (std::string(move.scene) == kCreditsScene)
                    m_run.steps(kCreditsSteps);
                if (move.label != nullptr)
                    look(label, move.valueKey);
                if (move.model != nullptr)
                    expectModelDrawn(label, move.model);
                if (label == "audio options")
                    audioSliders(label);
                if (label == "game options")
                    expectArrowsPointing(label);
                if (label == "graphics card set-up")
                    expectWindowSizeOffered(label);
                if (label == "graphics options")
                    for (const char* option : kGraphicsOptions)
                        expectShown(label, (std::string(option) + "Text").c_str());
            }
            if (trip.moves.back().scene == std::string("RaceDetails2"))
                leaveRaceDetails("race details, two players", "CupSelect");
        }
        // Chosen as the trip after the last.
        if (tripChosen(trips().size()))
            championshipLeg();
        home();
    }

    // The found texts of an entity, in their order on it.
    std::vector<ShownTextFound> foundOf(const char* entity) const
    {
        std::vector<ShownTextFound> texts;
        for (const ShownTextFound& text : m_lastFound)
            if (text.text.entity == entity)
                texts.push_back(text);
        return texts;
    }

    void expectShown(const std::string& label, const char* entity)
    {
        const std::vector<ShownTextFound> texts = foundOf(entity);
        if (std::none_of(texts.begin(), texts.end(), [](const ShownTextFound& text) { return text.at.found; }))
            fail(label, std::string(entity) + " shows nothing");
    }

    // Racing: the HUD's clock, speed, gear and rank; then the pause menu
    // over the frozen race, CONTINUE chosen, and closed again.
    void raceAndPause()
    {
        look("race", nullptr);
        for (const char* widget : {"Clock0", "SpeedCounter0", "GearCounter0", kRankEntity})
            expectShown("race", widget);
        expectCarMarkers();
        m_run.press(diKey::Escape);
        m_run.steps(kSettleSteps);
        look("pause menu", nullptr);
        const std::vector<ShownTextFound> rows = foundOf("PauseMenu");
        const auto row = [&](const char* text) -> const ShownTextFound* {
            for (const ShownTextFound& found : rows)
                if (text != nullptr && found.text.text == text)
                    return &found;
            return nullptr;
        };
        const enStringList* list = walkBroker().getStringList(enName("Race/PauseMenu/List"));
        const ShownTextFound* chosen = list != nullptr && list->size() == 2 ? row((*list)[0].getText()) : nullptr;
        const ShownTextFound* other = list != nullptr && list->size() == 2 ? row((*list)[1].getText()) : nullptr;
        if (chosen == nullptr || other == nullptr || !chosen->at.found || !other->at.found)
            fail("pause menu", "its two rows are not both drawn");
        else if (!CapturedFrame::near(chosen->at.ink, kChosenInk, kBackgroundTolerance) ||
                 !CapturedFrame::near(other->at.ink, kOtherInk, kBackgroundTolerance))
            fail("pause menu", "the chosen row is not told apart: its ink " + hex(chosen->at.ink) + ", the other's " +
                                   hex(other->at.ink));
        m_run.press(diKey::Escape);
        m_run.steps(kSettleSteps);
        if (walkBroker().getBool(enName("Race/PauseMenu/Enabled")))
            fail("pause menu", "Escape did not close it");
    }

    // The entity's 2D part when it is shown; else the failure told.
    const en2d* shownPart(const std::string& label, const std::string& name)
    {
        const enEntity* entity = enEntityManager::instance().findEntity(enName(name.c_str()));
        const en2d* part = entity != nullptr ? entity->get2d() : nullptr;
        if (part != nullptr && (part->flags & en2d::kVisible) != 0)
            return part;
        fail(label, name + " is not shown");
        return nullptr;
    }

    // The stage's country flag drawn as that flag: across its middle row, its
    // colours where the flag has them (a flat square has one colour).
    void expectFlag()
    {
        constexpr int kFlags = 10;
        constexpr float kScale = 4.0f;
        const en2d* shown = nullptr;
        int flag = 0;
        for (int frame = 0; frame < kFlags && shown == nullptr; ++frame)
        {
            const enEntity* entity = enEntityManager::instance().findEntity(enName(("Flag" + std::to_string(frame)).c_str()));
            const en2d* part = entity != nullptr ? entity->get2d() : nullptr;
            if (part != nullptr && (part->flags & en2d::kVisible) != 0)
            {
                shown = part;
                flag = frame;
            }
        }
        if (shown == nullptr)
        {
            fail("quick race", "no flag is shown");
            return;
        }
        const char* country = korlanStageOfRace(flag).country;
        const ScreenText screen(m_lastFrame);
        const geF3v at = shown->matrix.position();
        constexpr int kSide = KorlanDemoEmblems::kSide;
        constexpr int kRow = KorlanDemoEmblems::kFlagTop + KorlanDemoEmblems::kFlagHeight / 2;
        for (const int x : {1, kSide / 2, kSide - 2})
        {
            const std::uint32_t texel = KorlanDemoEmblems::flagTexel(country, x, kRow);
            const std::uint32_t wanted = (texel & 0xFFu) << 16 | (texel & 0xFF00u) | (texel >> 16 & 0xFFu);
            const std::uint32_t got = screen.at(at.x + (static_cast<float>(x) + 0.5f) * kScale,
                                                ScreenText::kScreenHeight - at.y -
                                                    (static_cast<float>(kSide - kRow) - 0.5f) * kScale);
            if (!CapturedFrame::near(got, wanted, kBackgroundTolerance))
                fail("quick race", std::string(country) + "'s flag shows " + hex(got) + " at its column " +
                                       std::to_string(x) + ", not " + hex(wanted));
        }
    }

    // Every car's marker on the progress bar, in its car's colour at its place.
    void expectCarMarkers()
    {
        const std::int32_t cars = walkBroker().getInt(enName("Race/NumCars"));
        const ScreenText screen(m_lastFrame);
        for (std::int32_t car = 0; car < cars; ++car)
        {
            const std::string name = "CarMarker" + std::to_string(car);
            const en2d* part = shownPart("race", name);
            if (part == nullptr)
                continue;
            const geF4v colour = part->colour;
            if (colour.w < kOpaque)
            {
                fail("race", name + " is drawn faint");
                continue;
            }
            const auto channel = [](float value) {
                return static_cast<std::uint32_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
            };
            const std::uint32_t wanted = channel(colour.x) << 16 | channel(colour.y) << 8 | channel(colour.z);
            const geF3v at = part->matrix.position();
            // Along the bar as far as its car has come.
            gaRaceData& race = gaRaceData::instance();
            const float progress = walkBroker().getFloat(enName(("Race/Car" + std::to_string(car) + "/Progress").c_str()));
            const float along = race.getHudProgressBarPosition().x - race.getHudProgressBarWidth() / 2.0f +
                                progress * race.getHudProgressBarWidth();
            if (race.getHudProgressBarWidth() <= 0.0f || std::fabs(at.x - along) > kMarkerSlack)
                fail("race", name + " stands at x " + std::to_string(at.x) + ", its car's progress at " +
                                 std::to_string(along));
            const std::uint32_t got = screen.at(at.x + KorlanDemoHudMarker::kWidth / 2.0f,
                                                ScreenText::kScreenHeight - at.y - KorlanDemoHudMarker::kHeight / 2.0f);
            if (!CapturedFrame::near(got, wanted, kBackgroundTolerance))
                fail("race", name + " at (" + std::to_string(static_cast<int>(at.x)) + ", " +
                                 std::to_string(static_cast<int>(at.y)) + ") shows " + hex(got) + ", not its " +
                                 hex(wanted));
        }
    }

    // The countdown's number, large: drawn in dots of several texels.
    void countdown()
    {
        look("countdown", nullptr);
        const std::vector<ShownTextFound> texts = foundOf("CountdownTimer");
        if (std::none_of(texts.begin(), texts.end(),
                         [](const ShownTextFound& text) { return text.at.found && text.text.dot >= kLargeDot; }))
            fail("countdown", "no large number drawn");
    }

    // Every car's name and time, the times in the order they rank.
    void results()
    {
        look("results", "Frontend/RaceResults/ResultsType");
        const std::vector<ShownTextFound> times = foundOf("Frontend/RaceResults/TimeList");
        const std::vector<ShownTextFound> names = foundOf("Frontend/RaceResults/NameList");
        if (times.size() < 2 || names.size() != times.size())
            fail("results", "rows: " + std::to_string(names.size()) + " names, " + std::to_string(times.size()) +
                                " times");
        for (std::size_t k = 1; k < times.size(); ++k)
            if (times[k].text.text < times[k - 1].text.text || times[k].at.y <= times[k - 1].at.y)
                fail("results", "\"" + times[k].text.text + "\" below \"" + times[k - 1].text.text + "\" is out of order");
        expectPlacesReadWhole(foundOf("Frontend/RaceResults/PositionList"),
                              foundOf("Frontend/RaceResults/Position2List"));
        for (std::size_t k = 0; k < names.size(); ++k)
            expectCarPictureAtRow(static_cast<int>(k), names[k]);
    }

    // A place's number and its suffix read as one word: "1ST".
    void expectPlacesReadWhole(const std::vector<ShownTextFound>& numbers, const std::vector<ShownTextFound>& suffixes)
    {
        if (numbers.empty() || numbers.size() != suffixes.size())
        {
            fail("results", std::to_string(numbers.size()) + " places, " + std::to_string(suffixes.size()) +
                                " suffixes");
            return;
        }
        for (std::size_t k = 0; k < numbers.size(); ++k)
        {
            const ShownTextFound& number = numbers[k];
            const ShownTextFound& suffix = suffixes[k];
            if (!number.at.found || !suffix.at.found)
                continue; // told already
            const int frame = KorlanDemoGlyphs::kFrameDots[0] * number.text.dot;
            const int end = number.at.x + frame * static_cast<int>(number.text.text.size());
            if (std::abs(suffix.at.x - end) > kPlaceSlack || std::abs(suffix.at.y - number.at.y) > kPlaceSlack)
                fail("results", "\"" + suffix.text.text + "\" at (" + std::to_string(suffix.at.x) + ", " +
                                    std::to_string(suffix.at.y) + ") does not follow \"" + number.text.text +
                                    "\" ending at (" + std::to_string(end) + ", " + std::to_string(number.at.y) + ")");
        }
    }

    // The car's picture stands on its row: down its middle, most of the
    // row's line is the picture, not the backdrop beside it.
    void expectCarPictureAtRow(int rank, const ShownTextFound& name)
    {
        if (!name.at.found)
            return; // told already
        const std::string entityName = "Frontend/RaceResults/Car" + std::to_string(rank);
        const en2d* part = shownPart("results", entityName);
        if (part == nullptr)
            return;
        const ScreenText screen(m_lastFrame);
        const float x = part->matrix.position().x + kPictureInset;
        const int line = KorlanDemoGlyphs::kFrameDots[1] * name.text.dot;
        int covered = 0;
        for (int y = name.at.y; y < name.at.y + line; ++y)
        {
            const std::uint32_t beside = screen.at(x - kPictureBeside, static_cast<float>(y));
            covered += !CapturedFrame::near(screen.at(x, static_cast<float>(y)), beside, kBackgroundTolerance);
        }
        if (covered * 3 < line * 2)
            fail("results", entityName + " covers " + std::to_string(covered) + " of the " + std::to_string(line) +
                                " lines of \"" + name.text.text + "\"'s row at y " + std::to_string(name.at.y));
    }

    static std::string hex(std::uint32_t colour)
    {
        char text[8];
        std::snprintf(text, sizeof text, "%06x", colour);
        return text;
    }

    std::vector<std::string> m_failures;
    std::vector<std::string> m_labels;
    std::vector<ShownTextFound> m_lastFound;
    std::vector<ShownText> m_faint; // captions drawn too faint to be looked for by default
    CapturedFrame m_lastFrame;
    int m_looked = 0;
    bool m_quickRaceSeen = false;
};

TEST_F(KorlanScreenWalkDisplay, EveryScreenShowsItsTextsItsActiveButtonAndItsValues)
{
    std::filesystem::create_directories(picturesFolder());
    // An earlier run's pictures go, so the folder holds this run's only (the
    // numbers shift when a screen is added).
    for (const auto& file : std::filesystem::directory_iterator(picturesFolder()))
        if (file.path().extension() == ".png")
            std::filesystem::remove(file.path());
    m_run.setKeySource([this](int key, bool down) { pushKey(key, down); });
    ASSERT_TRUE(m_run.begin(m_folder.string())) << "the demo data or the game's set-up failed";
    m_input.focusChanged(true);

    KorlanFrontendWalk walk(m_run);
    walk.setStepDone([this](int step) {
        switch (step)
        {
        case 1: look("title", nullptr); break;
        case 2: look("main menu", nullptr); break;
        case 5:
            // Its widgets draw from their first update on; it fires on its fourth.
            m_run.steps(kLoadingUpdates);
            look("loading", nullptr);
            break;
        case 7: raceAndPause(); break;
        case 8: results(); break;
        default: break;
        }
    });
    walk.setScreenShown([this](const std::string& scene) {
        if (scene.find("QuickModeSelect") != std::string::npos)
            look("mode select", "Frontend/QuickModeSelect/ModeList");
        else if (scene.find("QuickRace") != std::string::npos && !m_quickRaceSeen)
        {
            m_quickRaceSeen = true;
            if (look("quick race", "Frontend/QuickRace/CurrentRaceString"))
                expectFlag();
        }
        else if (scene.find("RaceRetry") != std::string::npos)
            look("retry", nullptr);
        else if (scene == "countdown")
            countdown();
    });
    if (std::getenv("KORLAN_WALK_TRIPS") == nullptr)
    {
        const KorlanFrontendWalkRecord record = walk.walk(KorlanFrontendWalk::Ending::results);
        for (const std::string& failure : record.failures)
            m_failures.push_back("walk: " + failure);
    }
    else
    {
        m_run.stepUntil([] { return walkBroker().getInt(enName("Frontend/TitleMode")) == kTitlePrompt; },
                        kTitleSteps);
        m_run.press(diKey::Return);
        m_run.stepUntil([&] { return !m_run.loads().empty() && m_run.loads().back().scene == kMainMenu; },
                        kSceneSteps);
    }
    walkTrips();

    std::string failures, looked;
    for (const std::string& line : m_failures)
        failures += "\n  " + line;
    for (const std::string& label : m_labels)
        looked += " [" + label + "]";
    std::printf("screens looked at:%s\npictures in %s\n", looked.c_str(), picturesFolder().string().c_str());
    EXPECT_TRUE(m_failures.empty()) << failures;
}
} // namespace
