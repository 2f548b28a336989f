/*
 * Builds the eggs of the menu screens out of small layered steps. An adder appends to the caller's
 * list, places the egg and fills its slots with a behaviour's class name and a parameter element;
 * those that return the egg let the caller adjust it afterwards. Visible 2D eggs start in
 * gaFrontendSceneWidgets::add2dEgg, reached through addEgg or addLabelEgg. Nothing is remembered
 * between calls: eggs are tied together by the names and broker keys in their parameters, so a key
 * must be spelt alike wherever it is used.
 */
#include "game/frontend/scene/gaFrontendSceneEggs.h"

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "behaviours/ui/enUITileBox.h"
#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/pictures/gaFrontendTitleAI.h"
#include "game/frontend/scene/gaFrontendSceneWidgets.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <algorithm>

namespace gaFrontendSceneEggs
{
namespace
{
// The backdrop's bank holds 16 by 16 frames, stretched over the screen and
// drawn before the menu effects and the widgets. A frame's pixels are drawn
// half a pixel left of and above its place, in the part's own units, so the
// stretched frame is placed half a frame pixel right and down.
constexpr float kBackdropFrameSide = 16.0f;
constexpr float kHalfPixel = 0.5f;
using gaFrontendSharedNames::kScreenWidth;
using gaFrontendSharedNames::kScreenHeight;
constexpr std::int8_t kBackdropDrawPriority = 6;
constexpr float kLeftJustified = 0.0f;
// The track's sheet: its first end, its middle and its last end.
constexpr std::int32_t kSliderTrackTiles = 3;

// A picture shown while the Int under key is value.
std::unique_ptr<enXmlElement> shownWhile(const char* key, std::int32_t value)
{
    // The key and the value to compare with it are both parameters, so the behaviour decides at
    // run time whether the picture shows; nothing here reads the broker.
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendTitleAI::kClassName));
    enParamNode node(element.get());
    node.setString("Image*", enName(key));
    node.setInt("Image ID", value);
    return element;
}

// A caption showing the broker String under key.
std::unique_ptr<enXmlElement> boundFace(const char* key)
{
    return gaFrontendSceneWidgets::boundFaceParams(key);
}

// Takes the y of a button, not of the text, so a label and a button given the same row line up:
// for row 0, y 370 becomes 380. No bank is passed, so only the text in its face slot is drawn.
enEgg& addLabelEgg(enEggList& list, const std::string& name, float x, float y, std::int32_t group)
{
    enEgg& egg = gaFrontendSceneWidgets::add2dEgg(list, name, kButtonTickPriority, x, y + kCaptionRise);
    egg.group = group;
    return egg;
}
} // namespace

// The screen's y runs upward, so later rows subtract: row 0 is at 370, row 3 at 250 and row 8 at
// 50. Nothing is clamped, and row 10 would already lie below the screen at -30.
float rowY(int row)
{
    return kFirstRowY - kRowStep * static_cast<float>(row);
}

enEgg& addEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, float x, float y, const char* bank,
              std::int32_t group)
{
    // add2dEgg puts the egg in group 0, so the caller's group has to be written after it.
    enEgg& egg = gaFrontendSceneWidgets::add2dEgg(list, name, tickPriority, x, y, bank);
    egg.group = group;
    return egg;
}

// Written without add2dEgg because no place or bank is given: both stay as constructed until a
// widget sets them.
enEgg& addHiddenEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, std::int32_t group)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name.c_str());
    egg.group = group;
    egg.tickPriority = tickPriority;
    egg.use2d = 1;
    // Only this bit keeps the egg off the screen; the other drawing flags are already those of a
    // shown 2D egg, so a widget need change nothing else to reveal it.
    enEgg::setBit(egg.flags2d, enEgg::kVisible, false);
    // Drawn on the screen should a widget show it.
    enEgg::setBit(egg.flags2d, enEgg::kDraw2d, true);
    enEgg::setBit(egg.flags2d, enEgg::kZBuffered, false);
    return egg;
}

void setSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params)
{
    gaFrontendSceneWidgets::setSlot(egg, slot, className, std::move(params));
}

// The behaviour's egg is called "Screen" whatever its class, so it can be found without knowing
// which screen is up. Group 0 lets a change of screen kill it, and its priority makes it tick
// before the buttons.
void addScreenEgg(enEggList& list, const char* className)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName("Screen");
    egg.group = 0;
    egg.tickPriority = kScreenTickPriority;
    egg.use2d = 0;
    egg.slots[kScreenSlot].name = enName(className);
}

void addBackdrop(enEggList& list, const Caption& caption)
{
    enEgg& backdrop = addEgg(list, "Backdrop", kButtonTickPriority, 0.0f, 0.0f, kBackdropBank);
    backdrop.drawPriority = kBackdropDrawPriority;
    // On the 640 by 480 screen the 16 by 16 frame is stretched 40 times across and 30 times up, so
    // half a frame pixel is 20 units right and 15 down.
    const float wide = kScreenWidth / kBackdropFrameSide;
    const float tall = kScreenHeight / kBackdropFrameSide;
    backdrop.matrix2d.m[0][0] = wide;
    backdrop.matrix2d.m[1][1] = tall;
    backdrop.matrix2d.setPosition(geF3v(kHalfPixel * wide, -kHalfPixel * tall, 0.0f));
    // Still: an interpolated part is drawn at one scale, its x axis's, which
    // would make it as tall as it is wide.
    enEgg::setBit(backdrop.flags2d, enEgg::kInterpolated, false);
    // The null bank has to be passed outright, since addEgg's default would draw a button behind
    // the caption.
    if (caption.textId != 0)
        setFace(addEgg(list, "Caption", kButtonTickPriority, kCentreX, kCaptionY, nullptr), caption);
}

void addMenuScreen(enEggList& list, const char* className, std::int32_t captionText)
{
    addMenuScreen(list, className, Caption{captionText, 0});
}

void addMenuScreen(enEggList& list, const char* className, const Caption& caption)
{
    addScreenEgg(list, className);
    addBackdrop(list, caption);
}

std::unique_ptr<enXmlElement> buttonParams(std::int32_t id, std::int32_t up, std::int32_t down)
{
    return gaFrontendSceneWidgets::buttonParams(id, up, down);
}

void setFace(enEgg& egg, const Caption& caption)
{
    // The face takes slot 0 and a button's behaviour slot 2, so the two can be set in either
    // order.
    setSlot(egg, kFaceSlot, enUITextButtonAI::kClassName,
            gaFrontendSceneWidgets::faceParams(caption.textId, caption.variant));
}

// Ids and rows advance together, and the ends of the column get path 0. With first 3, last 4 and
// topRow 1, Button3 stands in row 1 with paths 0 and 4, and Button4 in row 2 with paths 3 and 0.
// As 0 marks an end, ids should start at 1. If first is above last, nothing is added.
void addButtonColumn(enEggList& list, std::int32_t first, std::int32_t last, std::initializer_list<Caption> captions,
                     int topRow, float x)
{
    const Caption* caption = captions.begin();
    for (std::int32_t id = first; id <= last; ++id)
    {
        enEgg& egg = addEgg(list, "Button" + std::to_string(id), kButtonTickPriority, x, rowY(topRow + id - first));
        // Captions are handed out in order until they run out; further buttons get no face, and
        // surplus captions are ignored.
        if (caption != captions.end())
            setFace(egg, *caption++);
        setSlot(egg, kButtonSlot, gaFrontendStandardButtonAI::kClassName,
                buttonParams(id, id > first ? id - 1 : 0, id < last ? id + 1 : 0));
    }
}

enEgg& addValueButton(enEggList& list, const std::string& name, std::int32_t id, std::int32_t up, std::int32_t down,
                      float y, const char* textKey, float x)
{
    enEgg& egg = addEgg(list, name, kButtonTickPriority, x, y);
    // The face holds a key instead of a fixed text, so the screen changes the caption by writing
    // that String, without touching the egg.
    setSlot(egg, kFaceSlot, enUITextButtonAI::kClassName, boundFace(textKey));
    setSlot(egg, kButtonSlot, gaFrontendStandardButtonAI::kClassName, buttonParams(id, up, down));
    return egg;
}

enEgg& addMultistate(enEggList& list, const std::string& name, std::int32_t id, const char* valueKey,
                     const char* listKey, std::int32_t up, std::int32_t down, float y, std::int32_t group,
                     const Caption* caption)
{
    // This derived key is what joins the two behaviours of the egg: the list widget has it as its
    // current text and the face as its caption. A value key "Frontend/QuickModeSelect/Mode" gives
    // "Frontend/QuickModeSelect/ModeText".
    const std::string shownKey = std::string(valueKey) + "Text";
    enEgg& egg = addEgg(list, name, kButtonTickPriority, kColumnX, y, kButtonBank, group);
    setSlot(egg, kFaceSlot, enUITextButtonAI::kClassName, boundFace(shownKey.c_str()));
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendMultistateAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setBool("Enabled", true);
    node.setInt("Up Path", up);
    node.setInt("Down Path", down);
    node.setString("Value*", enName(valueKey));
    node.setString("StringList*", enName(listKey));
    node.setString("CurrentText*", enName(shownKey.c_str()));
    node.setBool("Pulse", true);
    setSlot(egg, kButtonSlot, gaFrontendMultistateAI::kClassName, std::move(element));
    // The caption is an egg of its own, so it takes the row's group too; otherwise killing a
    // panel's group would leave its captions behind.
    if (caption != nullptr)
        addText(list, name + "Caption", *caption, kLeftX, y, group);
    return egg;
}

enEgg& addValue(enEggList& list, const std::string& name, const char* key, float x, float y, std::int32_t group)
{
    enEgg& egg = addLabelEgg(list, name, x, y, group);
    setSlot(egg, kFaceSlot, enUIText::kClassName,
            gaFrontendSceneWidgets::labelParams(key, "", gaFrontendSceneWidgets::kLabelFontText, kLeftJustified));
    return egg;
}

enEgg& addText(enEggList& list, const std::string& name, const Caption& caption, float x, float y,
               std::int32_t group)
{
    enEgg& egg = addLabelEgg(list, name, x, y, group);
    // faceParams writes no justification, and the two added below rely on that: a setter appends
    // and a reader takes a name's first entry, so an earlier value could not be set over.
    auto face = gaFrontendSceneWidgets::faceParams(caption.textId, caption.variant);
    // Left and top aligned at its place, as a label is.
    enParamNode(face.get()).setInt("HJustification", 0);
    enParamNode(face.get()).setInt("VJustification", 0);
    setSlot(egg, kFaceSlot, enUITextButtonAI::kClassName, std::move(face));
    return egg;
}

// The value's egg has the plain name and the caption's has "Name" added, as in "BestTime" and
// "BestTimeName". Widths are not measured: with the default columns a caption has 360 units before
// it meets the value.
void addNamedValue(enEggList& list, const std::string& name, const Caption& caption, const char* key, float y,
                   float x, float valueX)
{
    addText(list, name + "Name", caption, x, y);
    addValue(list, name, key, valueX, y);
}

// The place is used as given whatever the scale, so a caller that centres a picture must work from
// its scaled width.
enEgg& addPicture(enEggList& list, const std::string& name, const char* bank, float x, float y, float scale,
                  std::int32_t frame)
{
    enEgg& egg = addEgg(list, name, kButtonTickPriority, x, y, bank);
    egg.imageIndex2d = frame;
    egg.matrix2d.m[0][0] = scale;
    egg.matrix2d.m[1][1] = scale;
    return egg;
}

enEgg& addFocusFrame(enEggList& list, const std::string& name, std::int32_t id, float x, float y)
{
    constexpr std::int32_t kActiveLook = 1;
    constexpr std::int8_t kUnderTexts = 4; // drawn before the row's own texts
    enEgg& egg = addPicture(list, name, kButtonBank, x, y, 1.0f, kActiveLook);
    // Under the texts of its row.
    egg.drawPriority = kUnderTexts;
    // The frame has no button behaviour, so it takes no part in moving between controls; it only
    // follows the active id.
    setSlot(egg, kFaceSlot, gaFrontendTitleAI::kClassName, shownWhile("UI/Active", id));
    return egg;
}

enEgg& addSliderTrack(enEggList& list, const std::string& knobName, std::int32_t minCoord, std::int32_t maxCoord,
                      float knobY)
{
    // Drawn before the knob, which lies on it.
    constexpr std::int8_t kUnderKnob = 4;
    // The knob's place is its left edge, so the track needs the knob's width beyond the last
    // place. A knob running from 300 to 500 travels over 216 units. A reversed range counts as no
    // travel and leaves 16 units.
    const std::int32_t travel = std::max(maxCoord - minCoord, 0) + kSliderKnobSide;
    // Rounded up so the track never stops short: 216 units take 27 tiles, while 217 would take 28
    // and run 7 units past the end.
    const std::int32_t tiles = (travel + kSliderTrackTileWidth - 1) / kSliderTrackTileWidth;
    // Centres the track on the knob's height: a 16 unit knob and an 8 unit track put it 4 units
    // above knobY.
    const float y = knobY + static_cast<float>(kSliderKnobSide - kSliderTrackTileHeight) / 2.0f;
    enEgg& egg = addEgg(list, knobName + "Track", kButtonTickPriority, static_cast<float>(minCoord), y,
                        kSliderTrackBank);
    egg.drawPriority = kUnderKnob;
    auto element = std::make_unique<enXmlElement>(enName(enUITileBox::kClassName));
    enParamNode node(element.get());
    node.setString("ImageBank", enName(kSliderTrackBank));
    // Counted in tiles, not in screen units.
    node.setInt("Width", tiles);
    node.setInt("Height", 1);
    node.setInt("Num Source Horizontal Tiles", kSliderTrackTiles);
    node.setInt("Num Source Vertical Tiles", 1);
    setSlot(egg, kFaceSlot, enUITileBox::kClassName, std::move(element));
    return egg;
}

enEgg& addModel(enEggList& list, const std::string& name, float x, float y, float z, const char* className,
                std::unique_ptr<enXmlElement> params)
{
    // Only the 3D matrix is placed, so x, y and z are units of the camera's space and the 640 by
    // 480 layout does not apply.
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name.c_str());
    egg.group = 0;
    egg.tickPriority = kButtonTickPriority;
    egg.matrix3d.setPosition(geF3v(x, y, z));
    // kScreenSlot is used here just as slot 0; the behaviour in it drives the model, not a screen.
    setSlot(egg, kScreenSlot, className, std::move(params));
    return egg;
}

// The pictures are stacked in one place and at most one shows at a time. With a count of 10 and
// the name "Flag", eggs Flag0 to Flag9 are added, and a value of 3 shows only Flag3. A value
// outside 0 to 9 matches none, which leaves the place empty.
void addPictureByValue(enEggList& list, const std::string& name, const char* bank, const char* key,
                       std::int32_t count, float x, float y, float scale)
{
    for (std::int32_t frame = 0; frame < count; ++frame)
    {
        enEgg& egg = addPicture(list, name + std::to_string(frame), bank, x, y, scale, frame);
        setSlot(egg, kFaceSlot, gaFrontendTitleAI::kClassName, shownWhile(key, frame));
    }
}
} // namespace gaFrontendSceneEggs
