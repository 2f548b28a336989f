/*
 * Supplies the two halves of a frontend widget: a 2D egg placed on the screen, and the parameter
 * element for the behaviour in one of its slots. A caller makes the egg with add2dEgg, builds an
 * element with one of the parameter functions and joins them with setSlot, which takes the element
 * over. Each element is named after the class that is to read it, so it belongs in a slot given
 * that same class name. No state is kept here.
 */
#include "game/frontend/scene/gaFrontendSceneWidgets.h"

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enEgg.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
// A popup's arrows beside its rows.
using gaFrontendSharedNames::kPopupArrowX;
using gaFrontendSharedNames::kPopupUpArrowY;
using gaFrontendSharedNames::kPopupDownArrowY;
} // namespace

// Starts from identity, so the scale is 1 and a caller can write another into the diagonal
// afterwards.
geF44m gaFrontendSceneWidgets::placedAt(float x, float y)
{
    geF44m matrix = geF44m::identity;
    matrix.setPosition(geF3v(x, y, 0.0f));
    return matrix;
}

enEgg& gaFrontendSceneWidgets::add2dEgg(enEggList& list, const std::string& name, std::int8_t tickPriority, float x,
                                     float y, const char* bank)
{
    enEgg& egg = *enEgg::constructInList(list);
    egg.name = enName(name.c_str());
    egg.group = 0;
    egg.tickPriority = tickPriority;
    egg.use2d = 1;
    // Without a bank the egg's image bank is left as constructed, which suits eggs that show only
    // text.
    if (bank)
        egg.imageBank2d = enName(bank);
    // Replaces the whole matrix, so any scale has to be set after this call.
    egg.matrix2d = placedAt(x, y);
    enEgg::setBit(egg.flags2d, enEgg::kDraw2d, true);
    enEgg::setBit(egg.flags2d, enEgg::kZBuffered, false);
    return egg;
}

// The slot must be a valid index into the egg's slots; it is not checked here.
void gaFrontendSceneWidgets::setSlot(enEgg& egg, int slot, const char* className, std::unique_ptr<enXmlElement> params)
{
    egg.slots[slot].name = enName(className);
    egg.slots[slot].setParams(std::move(params));
}

// The sideways paths are written as 0, so these buttons lead only up and down. Setters append and
// readers take the first entry, so other paths need a freshly built element, not a second write to
// this one.
std::unique_ptr<enXmlElement> gaFrontendSceneWidgets::buttonParams(std::int32_t id, std::int32_t up, std::int32_t down)
{
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendStandardButtonAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    node.setInt("Up Path", up);
    node.setInt("Right Path", 0);
    node.setInt("Down Path", down);
    node.setInt("Left Path", 0);
    node.setBool("Enabled", true);
    node.setBool("Pulse", true);
    return element;
}

std::unique_ptr<enXmlElement> gaFrontendSceneWidgets::faceParams(std::int32_t textId, std::int32_t variant)
{
    auto element = std::make_unique<enXmlElement>(enName(enUITextButtonAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Font ID#", kCaptionFont);
    node.setInt("Text ID#", textId);
    node.setInt("Text ID Index#", variant);
    return element;
}

// The text id and variant are written as 0 and the key is added beside them, so the caption comes
// from the broker.
std::unique_ptr<enXmlElement> gaFrontendSceneWidgets::boundFaceParams(const char* key)
{
    auto face = faceParams(0, 0);
    enParamNode(face.get()).setString("Text*", enName(key));
    return face;
}

// Differs from the bound face in the parameter it adds: here the name holds the words themselves,
// not a key to look them up by.
std::unique_ptr<enXmlElement> gaFrontendSceneWidgets::literalFaceParams(const char* text)
{
    auto face = faceParams(0, 0);
    enParamNode(face.get()).setString("Text String", enName(text));
    return face;
}

std::unique_ptr<enXmlElement> gaFrontendSceneWidgets::labelParams(const char* key, const char* literal,
                                                               std::int32_t fontText, float justifyX)
{
    // Every key of the label, so nothing reads as absent.
    auto element = std::make_unique<enXmlElement>(enName(enUIText::kClassName));
    enParamNode node(element.get());
    node.setVector3("Colour", geF3v(1.0f, 1.0f, 1.0f));
    node.setBool("Eol at space?", false);
    node.setInt("Eol Space No", 1);
    // This number is the id of the text that holds the font bank's path, not a font number such as
    // kCaptionFont.
    node.setInt("FontNo", fontText);
    node.setFloat("JustifyX", justifyX);
    node.setFloat("JustifyY", 0.0f);
    node.setFloat("Scale", 1.0f);
    node.setString("Text", enName(literal));
    node.setInt("TextNo", 0);
    // The first character is read, so key may be empty but not null. An empty key is written as a
    // default-constructed name.
    node.setString("Text*", *key != '\0' ? enName(key) : enName());
    node.setString("Display Hotkey", enName(""));
    return element;
}

std::unique_ptr<enXmlElement> gaFrontendSceneWidgets::popupParams(std::int32_t id, const char* openKey,
                                                                  const char* listKey, const char* indexKey,
                                                                  const char* tiles, const char* buttonEgg,
                                                                  std::int32_t up, std::int32_t down,
                                                                  std::int32_t rows)
{
    auto element = std::make_unique<enXmlElement>(enName(gaFrontendPopupAI::kClassName));
    enParamNode node(element.get());
    node.setInt("Button ID", id);
    // Bound to a key where a standard button has a constant, so whoever writes openKey opens and
    // closes the popup.
    node.setString("Enabled*", enName(openKey));
    node.setInt("Up Path", up);
    node.setInt("Down Path", down);
    node.setString("StringList*", enName(listKey));
    node.setString("Value*", enName(indexKey));
    node.setString("CurrentText*", enName("Null"));
    // The tiles here and the button below are given by egg name, so eggs with exactly these names
    // must be in the scene, such as "SureTiles" and "SureButton".
    node.setString("Tiles", enName(tiles));
    node.setInt("Font", kCaptionFont);
    node.setString("FlashTrigger*", enName("Null"));
    node.setString("ButtonEgg", enName(buttonEgg));
    // Counted in rows, not screen units: the leaving question passes 2.
    node.setInt("Height", rows);
    node.setFloat("Arrow X Offset", kPopupArrowX);
    node.setFloat("Up Arrow Y Offset", kPopupUpArrowY);
    node.setFloat("Down Arrow Y Offset", kPopupDownArrowY);
    node.setBool("ShowSelected", false);
    return element;
}
