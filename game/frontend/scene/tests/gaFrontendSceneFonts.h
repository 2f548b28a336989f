#pragma once
// For the scene writers' tests: every 2D egg of a scene is drawn, and every
// text names a font the game has: a label by the text holding its bank's
// path, a button's face by the font's number. A font of 0 draws nothing at
// all. Answers how many texts it checked.

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "game/race/text/gaLocal.h"

#include <gtest/gtest.h>

#include <memory>

#include <strings.h>

inline int expectDrawnInFontsThatExist(const enEggList& list)
{
    gaLocal& texts = gaLocal::instance();
    int fonts = 0;
    for (const std::unique_ptr<enEgg>& egg : list.getEggs())
    {
        if (egg->use2d == 1)
            EXPECT_NE(egg->flags2d & enEgg::kDraw2d, 0) << egg->name.getText() << " is never drawn";
        const enEggAISlot& face = egg->slots[0];
        const enParamNode node(face.getParams());
        std::int32_t font = 0;
        if (face.name == enName(enUIText::kClassName) && node.getInt("FontNo", font))
        {
            const char* bank = texts.textAsBank(font).getText();
            // A bank path, in the name's own form of a path.
            EXPECT_TRUE(bank != nullptr && strncasecmp(bank, "fonts", 5) == 0)
                << egg->name.getText() << " names font text " << font;
            ++fonts;
        }
        else if (face.name == enName(enUITextButtonAI::kClassName) && node.getInt("Font ID#", font))
        {
            EXPECT_STRNE(texts.fontName(font), gaLocal::kUnknown) << egg->name.getText();
            ++fonts;
        }
    }
    return fonts;
}
