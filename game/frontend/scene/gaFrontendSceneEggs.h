#pragma once

#include "core/xml/enXmlElement.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

class enEgg;
class enEggList;

// What the screens' scene writers share: eggs in group 0 (or a group of
// their own) whose 2D part is drawn on the 640 by 480 screen (y up) from a
// bank, a caption or a label, the screen behaviour's egg, the backdrop and
// caption every menu screen shows, standard buttons with their captions in
// the slot screens look in, list widgets over an Int and its StringList,
// and labels of the values a screen writes for showing. An egg that shows
// nothing is asked for by name (addHiddenEgg).
namespace gaFrontendSceneEggs
{
constexpr std::int8_t kScreenTickPriority = 5;
constexpr std::int8_t kButtonTickPriority = 3;
constexpr int kScreenSlot = 0;
constexpr int kFaceSlot = 0;
constexpr int kButtonSlot = 2; // where screens look for a control's button

// The menus' buttons, 224 wide: a caption of 28 letters fits.
constexpr const char* kButtonBank = "Frontend/buttons/WideButton";
constexpr float kButtonWidth = 224.0f;
constexpr const char* kBackdropBank = "Frontend/Backgrounds/Menu";

// The menus' layout: the caption's line, the column of buttons (its left
// edge), the row step, and the values' column.
constexpr float kCentreX = 320.0f;
constexpr float kCaptionY = 440.0f;
constexpr float kColumnX = 208.0f;
constexpr float kFirstRowY = 370.0f;
constexpr float kRowStep = 40.0f;
constexpr float kLeftX = 40.0f;
constexpr float kValueX = 400.0f;
// A button is drawn up from its place and its caption centred on it; a text
// placed this far above a button's place sits on the caption's line.
constexpr float kCaptionRise = 10.0f;

// A slider's knob and the track it runs along: the knob is a square, the
// track a row of tiles (an end, repeated middles, an end) reaching from the
// knob's lowest place to its highest place's far edge, through the knob's
// middle, so the range's ends and the knob's place in it both show.
constexpr const char* kSliderKnobBank = "Frontend/buttons/SliderKnob";
constexpr const char* kSliderTrackBank = "Frontend/buttons/SliderTrack";
constexpr int kSliderKnobSide = 16;
constexpr int kSliderTrackTileWidth = 8;
constexpr int kSliderTrackTileHeight = 8;

// A localised text: its id and variant.
struct Caption
{
    std::int32_t textId;
    std::int32_t variant;
};

float rowY(int row);

// Drawn at (x, y) from the bank, not depth-tested.
enEgg& addEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, float x, float y,
              const char* bank = kButtonBank, std::int32_t group = 0);
// A 2D part that is never drawn: a place holder a widget moves or fills.
enEgg& addHiddenEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, std::int32_t group = 0);
void setSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params);
// "Screen", the screen behaviour in slot 0, without a 2D part.
void addScreenEgg(enEggList& list, const char* className);
// The picture behind the menu and, unless its text id is 0, the screen's caption.
void addBackdrop(enEggList& list, const Caption& caption);
// The screen behaviour, its backdrop and caption (text captionText / 0, or the given one).
void addMenuScreen(enEggList& list, const char* className, std::int32_t captionText);
void addMenuScreen(enEggList& list, const char* className, const Caption& caption);
std::unique_ptr<enXmlElement> buttonParams(std::int32_t id, std::int32_t up, std::int32_t down);
// A text button's caption in slot 0.
void setFace(enEgg& egg, const Caption& caption);
// "Button<id>" for first to last down the column from topRow, each leading
// down to the next and up to the one before, with the captions in order.
void addButtonColumn(enEggList& list, std::int32_t first, std::int32_t last, std::initializer_list<Caption> captions,
                     int topRow = 0, float x = kColumnX);
// A button whose caption is the broker String under textKey.
enEgg& addValueButton(enEggList& list, const std::string& name, std::int32_t id, std::int32_t up, std::int32_t down,
                      float y, const char* textKey, float x = kColumnX);
// A list widget over an Int and its StringList in the button slot, its
// choice shown on its face ("<valueKey>Text"), its caption at the left.
enEgg& addMultistate(enEggList& list, const std::string& name, std::int32_t id, const char* valueKey,
                     const char* listKey, std::int32_t up, std::int32_t down, float y, std::int32_t group = 0,
                     const Caption* caption = nullptr);
// A white label of the broker value under key (any type, a StringList a line
// an entry), on the caption line of a button placed at y.
enEgg& addValue(enEggList& list, const std::string& name, const char* key, float x, float y,
                std::int32_t group = 0);
// A white localised text, its left edge at x, on the caption line of a button placed at y.
enEgg& addText(enEggList& list, const std::string& name, const Caption& caption, float x, float y,
               std::int32_t group = 0);
// A text and the value it names beside it, on one line.
void addNamedValue(enEggList& list, const std::string& name, const Caption& caption, const char* key, float y,
                   float x = kLeftX, float valueX = kValueX);
// A picture of the bank (frame index, or the frame the Int under key picks), scaled.
enEgg& addPicture(enEggList& list, const std::string& name, const char* bank, float x, float y, float scale,
                  std::int32_t frame = 0);
// The active look of the menus' button at (x, y), shown while control id is
// the active one: the focus of a row whose own face cannot show it.
enEgg& addFocusFrame(enEggList& list, const std::string& name, std::int32_t id, float x, float y);
// The track under a slider's knob egg, named after it with "Track", for a
// knob that runs from minCoord to maxCoord (2D x) at knobY.
enEgg& addSliderTrack(enEggList& list, const std::string& knobName, std::int32_t minCoord, std::int32_t maxCoord,
                      float knobY);
// A 3D model placed in front of the camera at (x, y, z), driven by the behaviour in slot 0.
enEgg& addModel(enEggList& list, const std::string& name, float x, float y, float z, const char* className,
                std::unique_ptr<enXmlElement> params);
// Pictures of the bank's frames 0 to count - 1, each shown while the Int under key is its frame.
void addPictureByValue(enEggList& list, const std::string& name, const char* bank, const char* key,
                       std::int32_t count, float x, float y, float scale);
} // namespace gaFrontendSceneEggs
