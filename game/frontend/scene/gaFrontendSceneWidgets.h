#pragma once

#include "core/geometry/geF44m.h"

#include <cstdint>
#include <memory>
#include <string>

class enEgg;
class enEggList;
class enXmlElement;

// What the frontend's scene writers share: a 2D egg of the screens' group
// placed on the 640 by 480 screen, and the parameters of the widgets most
// screens hold (a standard button, a text button's caption, a text label).
class gaFrontendSceneWidgets
{
public:
    // Font 1 for captions; a label names its font by the text holding the
    // bank's path (text 103, Arial 24). Font 0 draws nothing.
    static constexpr std::int32_t kCaptionFont = 1;
    static constexpr std::int32_t kLabelFontText = 103;
    // A popup's panel, then its button, are drawn before its open rows
    // (priority 3), never over them.
    static constexpr std::int8_t kPopupTilesDrawPriority = 5;
    static constexpr std::int8_t kPopupButtonDrawPriority = 4;

    static geF44m placedAt(float x, float y);
    // Drawn at (x, y), not depth-tested, in group 0, from the bank when given.
    static enEgg& add2dEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, float x, float y,
                           const char* bank = nullptr);
    static void setSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params);

    // An enabled, pulsing standard button with up and down paths.
    static std::unique_ptr<enXmlElement> buttonParams(std::int32_t id, std::int32_t up, std::int32_t down);
    // A text button's caption, text textId / variant.
    static std::unique_ptr<enXmlElement> faceParams(std::int32_t textId, std::int32_t variant);
    // A drop-down choice over the StringList and its index, open while
    // openKey holds, its rows on the named tiles in the caption font, the
    // chosen one shown while closed.
    static std::unique_ptr<enXmlElement> popupParams(std::int32_t id, const char* openKey, const char* listKey,
                                                     const char* indexKey, const char* tiles, const char* buttonEgg,
                                                     std::int32_t up, std::int32_t down, std::int32_t rows);
    // A white label: the broker String under key, or the literal when the key is empty.
    static std::unique_ptr<enXmlElement> labelParams(const char* key, const char* literal, std::int32_t fontText,
                                                     float justifyX);
};
