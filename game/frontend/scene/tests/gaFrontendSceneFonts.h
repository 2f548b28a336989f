#pragma once
// For the scene writers' tests: every 2D egg of a scene is drawn on the
// screen (never in the 3D world), and each one that is shown from the start
// shows something: a picture bank, a caption, a label or a popup's choice. Every text names
// a font the game has (a label by the text holding its bank's path, a
// caption or a popup by the font's number; font 0 draws nothing) and every
// localised text it names is in the tables. Answers how many texts it checked.

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/race/text/gaLocal.h"

#include <gtest/gtest.h>

#include <memory>

#include <string.h>
#include <strings.h>

// The pair is in the tables of the current language.
inline bool sceneTextExists(std::int32_t id, std::int32_t variant)
{
    return strcmp(gaLocal::instance().textVariant(id, variant), gaLocal::kUnknown) != 0;
}

// A caption's face: its font and the text it names, when it names one.
inline int expectFaceDrawn(const enEgg& egg, const enParamNode& node)
{
    std::int32_t font = 0;
    node.getInt("Font ID#", font);
    std::int32_t id = 0, variant = 0;
    enName key, literal;
    const bool namesText = (node.getInt("Text ID#", id) && id != 0) || (node.getString("Text*", key) && key != enName()) ||
                           (node.getString("Text String", literal) && literal != enName() && *literal.getText() != '\0');
    // A face of font 0 naming no text shows its picture only (a browsing arrow's).
    if (font == 0 && !namesText)
        return 0;
    EXPECT_STRNE(gaLocal::instance().fontName(font), gaLocal::kUnknown) << egg.name.getText() << " font " << font;
    if (id != 0)
    {
        node.getInt("Text ID Index#", variant);
        EXPECT_TRUE(sceneTextExists(id, variant)) << egg.name.getText() << " names text " << id << "/" << variant;
    }
    return 1;
}

inline int expectDrawnInFontsThatExist(const enEggList& list)
{
    gaLocal& texts = gaLocal::instance();
    int fonts = 0;
    for (const std::unique_ptr<enEgg>& egg : list.getEggs())
    {
        const char* name = egg->name.getText();
        bool shows = egg->imageBank2d != enName();
        for (const enEggAISlot& slot : egg->slots)
        {
            const enParamNode node(slot.getParams());
            if (slot.name == enName(enUIText::kClassName))
            {
                std::int32_t font = 0;
                node.getInt("FontNo", font);
                const char* bank = texts.textAsBank(font).getText();
                // A bank path, in the name's own form of a path.
                EXPECT_TRUE(bank != nullptr && strncasecmp(bank, "fonts", 5) == 0) << name << " names font text " << font;
                shows = true;
                ++fonts;
            }
            else if (slot.name == enName(enUITextButtonAI::kClassName))
            {
                fonts += expectFaceDrawn(*egg, node);
                shows = true;
            }
            else if (slot.name == enName(gaFrontendPopupAI::kClassName))
            {
                std::int32_t font = 0;
                node.getInt("Font", font);
                EXPECT_STRNE(texts.fontName(font), gaLocal::kUnknown) << name << "'s popup, font " << font;
                shows = true; // its choice, on the menu entity it makes
                ++fonts;
            }
        }
        if (egg->use2d != 1)
            continue;
        EXPECT_NE(egg->flags2d & enEgg::kDraw2d, 0) << name << " is never drawn";
        EXPECT_EQ(egg->flags2d & enEgg::kZBuffered, 0) << name << " is hidden by the world";
        if ((egg->flags2d & enEgg::kVisible) != 0)
            EXPECT_TRUE(shows) << name << " shows nothing";
    }
    return fonts;
}
