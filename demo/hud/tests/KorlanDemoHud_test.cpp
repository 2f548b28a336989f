// The demo's HUD layouts: the one player's HUD holds every widget of the
// race HUD, each drawn on the screen from a bank, in a label of a font the
// text tables name, or by the widget itself; split screen holds both
// players' HUDs and one progress bar; the demonstration's holds its clock
// and the progress bar; each dial turns its needle about its own middle,
// the needle drawn over it.

#include "demo/hud/KorlanDemoHud.h"
#include "demo/media/KorlanDemoMedia.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/hud/gaHudAiSpeedDial.h"
#include "game/race/hud/gaHudAiSpeedNeedle.h"
#include "game/race/hud/gaHudLoader.h"
#include "game/race/hud/gaHudWidget.h"
#include "game/race/text/gaLocal.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include <strings.h>

namespace
{
// Widgets that draw on their own 2D part or entities of their own, needing no bank of the egg's.
const std::set<std::string> kSelfDrawn = {"gaHudRankAi", "gaHudTimeDiffsAi", "gaHudAiCarDamage"};

struct HudContents
{
    std::map<std::string, int> widgets; // class, how many
    std::set<std::int32_t> huds;        // the "Hud No" of the widgets
};

// Every 2D egg is drawn on the whole frame and shows something; the
// widgets the scene holds.
HudContents expectDrawn(const enEggList& list)
{
    HudContents contents;
    std::set<std::string> names;
    for (const std::unique_ptr<enEgg>& egg : list.getEggs())
    {
        const std::string name = egg->name.getText();
        SCOPED_TRACE(name);
        EXPECT_TRUE(names.insert(name).second) << "two eggs of one name";
        EXPECT_EQ(egg->use2d, 1);
        EXPECT_NE(egg->flags2d & enEgg::kDraw2d, 0);
        EXPECT_NE(egg->flags2d & enEgg::kGlobal2d, 0);
        EXPECT_EQ(egg->flags2d & enEgg::kZBuffered, 0);
        bool label = false;
        std::string widget;
        for (const enEggAISlot& slot : egg->slots)
        {
            const char* className = slot.name.getText();
            if (slot.name == enName(enUIText::kClassName))
            {
                std::int32_t font = 0;
                enParamNode(slot.getParams()).getInt("FontNo", font);
                const char* bank = gaLocal::instance().textAsBank(font).getText();
                EXPECT_TRUE(bank != nullptr && strncasecmp(bank, "fonts", 5) == 0) << "font text " << font;
                label = true;
            }
            else if (className != nullptr && std::string(className).rfind("gaHud", 0) == 0)
            {
                widget = className;
                ++contents.widgets[widget];
                std::int32_t hud = -1;
                if (enParamNode(slot.getParams()).getInt(gaHudWidget::kHudNoKey, hud))
                    contents.huds.insert(hud);
            }
        }
        const bool lamp = name.find("_Damage_") != std::string::npos;
        EXPECT_TRUE(label || egg->imageBank2d != enName() || kSelfDrawn.count(widget) != 0)
            << "shows nothing";
        EXPECT_TRUE(!widget.empty() || lamp) << "holds no widget";
    }
    return contents;
}

HudContents sceneContents(const char* scene)
{
    enEggList list;
    EXPECT_TRUE(addDemoHudEggs(list, scene));
    SCOPED_TRACE(scene);
    return expectDrawn(list);
}
} // namespace

TEST(KorlanDemoHudTest, TheOnePlayersHudHoldsEveryWidgetOfTheRaceHud)
{
    const HudContents hud = sceneContents(gaHudLoader::kOnePlayerScene);
    for (const char* widget :
         {"gaHudAiSpeedDial", "gaHudAiSpeedNeedle", "gaHudAiSpeedCounter", "gaHudAiSpeedText", "gaHudAiGearCounter",
          "gaHudAiGPSNeedle", "gaHudAiCarDamage", "gaHudAiGameTimer", "gaHudAiRecordTime", "gaHudAiSplitTime",
          "gaHudAiCheckPoint", "gaHudAiOffCourse", "gaHudAiWrongWay", "gaHudResetAi", "gaHudFailedAi",
          "gaHudContinueAi", "gaHudAiRaceComplete", "gaHudAiPaceNotes", "gaHudRankAi", "gaHudAiRaceProgressBar",
          "gaHudAiRaceProgress", "gaHudTimeDiffsAi"})
        EXPECT_GT(hud.widgets.count(widget), 0u) << widget;
    // A marker for each of up to eight cars, and the finish line's.
    EXPECT_EQ(hud.widgets.at("gaHudAiRaceProgress"), 9);
    EXPECT_EQ(hud.huds, (std::set<std::int32_t>{0}));
}

TEST(KorlanDemoHudTest, SplitScreenHoldsBothPlayersHudsOverOneProgressBar)
{
    const HudContents hud = sceneContents(gaHudLoader::kTwoPlayerScene);
    EXPECT_EQ(hud.huds, (std::set<std::int32_t>{0, 1}));
    for (const char* widget : {"gaHudAiGameTimer", "gaHudAiSpeedCounter", "gaHudAiGearCounter", "gaHudRankAi",
                               "gaHudAiSpeedDial", "gaHudAiRaceComplete"})
        EXPECT_EQ(hud.widgets.count(widget) ? hud.widgets.at(widget) : 0, 2) << widget;
    EXPECT_EQ(hud.widgets.at("gaHudAiRaceProgressBar"), 1);
}

TEST(KorlanDemoHudTest, TheDemonstrationShowsItsClockAndTheProgressBar)
{
    const HudContents hud = sceneContents(gaHudLoader::kAttractScene);
    EXPECT_EQ(hud.widgets.at("gaHudAiGameTimer"), 1);
    EXPECT_EQ(hud.widgets.at("gaHudAiRaceProgressBar"), 1);
    EXPECT_EQ(hud.widgets.count("gaHudAiSpeedCounter"), 0u);
    enEggList other;
    EXPECT_FALSE(addDemoHudEggs(other, "Hud/Hud2"));
}

TEST(KorlanDemoHudTest, EachDialTurnsItsNeedleAboutTheMiddleOfItsPicture)
{
    // A bank frame of 16 pixels stands up and right of its part's place,
    // its pixels drawn half a pixel left and up, all scaled by the part.
    constexpr float kDemoFrameSide = static_cast<float>(KorlanDemoHudDial::kSide);
    constexpr float kDemoHalfPixel = 0.5f;
    for (const char* scene : {gaHudLoader::kOnePlayerScene, gaHudLoader::kTwoPlayerScene})
    {
        enEggList list;
        ASSERT_TRUE(addDemoHudEggs(list, scene));
        const auto widgetIn = [](const enEgg& egg, const char* className) -> const enEggAISlot* {
            for (const enEggAISlot& slot : egg.slots)
                if (slot.name == enName(className))
                    return &slot;
            return nullptr;
        };
        std::map<std::int32_t, std::int8_t> needlePriorities; // by HUD
        for (const std::unique_ptr<enEgg>& egg : list.getEggs())
            if (const enEggAISlot* needle = widgetIn(*egg, gaHudAiSpeedNeedle::kClassName))
            {
                std::int32_t hud = -1;
                enParamNode(needle->getParams()).getInt(gaHudWidget::kHudNoKey, hud);
                needlePriorities[hud] = egg->drawPriority;
            }
        int dials = 0;
        for (const std::unique_ptr<enEgg>& egg : list.getEggs())
        {
            const enEggAISlot* slot = widgetIn(*egg, gaHudAiSpeedDial::kClassName);
            if (slot == nullptr)
                continue;
            SCOPED_TRACE(std::string(scene) + " " + egg->name.getText());
            ++dials;
            auto* entity = new enEntity; // the entity manager's
            entity->set2d(std::make_unique<en2d>());
            entity->get2d()->matrix = egg->matrix2d;
            gaHudAiSpeedDial dial;
            dial.readParams(entity, *slot->getParams());

            const geF44m& at = egg->matrix2d;
            const float scaleX = at.m[0][0];
            const float scaleY = at.m[1][1];
            const float left = at.m[3][0] - kDemoHalfPixel * scaleX;
            const float right = at.m[3][0] + (kDemoFrameSide - kDemoHalfPixel) * scaleX;
            const float bottom = at.m[3][1] + kDemoHalfPixel * scaleY;
            const float top = at.m[3][1] + (kDemoFrameSide + kDemoHalfPixel) * scaleY;
            std::int32_t hud = -1;
            enParamNode(slot->getParams()).getInt(gaHudWidget::kHudNoKey, hud);
            const geF2v needle = gaRaceData::instance().getHudNeedlePosition(hud);
            EXPECT_FLOAT_EQ(needle.x, (left + right) / 2.0f);
            EXPECT_FLOAT_EQ(needle.y, (bottom + top) / 2.0f);
            // Drawn first (a higher priority), the needle over it.
            ASSERT_EQ(needlePriorities.count(hud), 1u) << "no needle on the dial's HUD";
            EXPECT_GT(egg->drawPriority, needlePriorities[hud]);
        }
        EXPECT_GT(dials, 0) << scene;
    }
    enEntityManager::instance().clear();
    enBroker::instance().clear();
}

namespace
{
// The egg of HUD 0 whose widget is of the class.
const enEgg* hudEggOf(const enEggList& list, const char* widget)
{
    for (const std::unique_ptr<enEgg>& egg : list.getEggs())
        for (const enEggAISlot& slot : egg->slots)
            if (slot.name == enName(widget))
                return egg.get();
    return nullptr;
}

const enEggAISlot* labelOf(const enEgg& egg)
{
    for (const enEggAISlot& slot : egg.slots)
        if (slot.name == enName(enUIText::kClassName))
            return &slot;
    return nullptr;
}
} // namespace

TEST(KorlanDemoHudTest, TheSpeedsDigitsEndAGlyphBeforeItsUnitSoAMinusSignKeepsTheGap)
{
    enEggList list;
    ASSERT_TRUE(addDemoHudEggs(list, "Hud/Hud0"));
    const enEgg* dial = hudEggOf(list, "gaHudAiSpeedDial");
    const enEgg* counter = hudEggOf(list, "gaHudAiSpeedCounter");
    const enEgg* unit = hudEggOf(list, "gaHudAiSpeedText");
    ASSERT_TRUE(dial != nullptr && counter != nullptr && unit != nullptr);
    geF2v offset;
    for (const enEggAISlot& slot : dial->slots)
        if (slot.name == enName("gaHudAiSpeedDial"))
            enParamNode(slot.getParams()).getVector2("Speed Display Position Offset", offset);
    const enEggAISlot* digits = labelOf(*counter);
    const enEggAISlot* unitLabel = labelOf(*unit);
    ASSERT_TRUE(digits != nullptr && unitLabel != nullptr);
    float justify = 0.0f;
    std::int32_t font = 0;
    enParamNode(digits->getParams()).getFloat("JustifyX", justify);
    enParamNode(digits->getParams()).getInt("FontNo", font);
    const char* bank = gaLocal::instance().textAsBank(font).getText();
    ASSERT_NE(bank, nullptr);
    const float glyph = static_cast<float>(KorlanDemoGlyphs::kFrameDots[0] * KorlanDemoGlyphs::fontDot(bank));
    ASSERT_GT(glyph, 0.0f);
    // The counter's anchor is the dial's place and its offset; right-justified
    // text ends there whatever its length, "034" and "-001" alike.
    EXPECT_FLOAT_EQ(justify, 1.0f) << "a longer text grows to the left";
    const float digitsEnd = dial->matrix2d.position().x + offset.x;
    float unitJustify = 0.0f;
    enParamNode(unitLabel->getParams()).getFloat("JustifyX", unitJustify);
    EXPECT_FLOAT_EQ(unitJustify, 0.0f);
    EXPECT_GE(unit->matrix2d.position().x - digitsEnd, glyph) << "a glyph's gap before the unit";
    EXPECT_LE(unit->matrix2d.position().x - digitsEnd, 2.0f * glyph) << "the unit stays beside its figures";
}
