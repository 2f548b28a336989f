/*
 * The first update turns the string into sprites, and the done flag makes later updates return at
 * once. The string is cut into a local buffer, which goes either to the hatcher's own 2D part or,
 * one character at a time, to new entities. Both ways end in writeText, which prepares the part
 * before printing into it. The controller in slot 1 is looked up and copied during that one
 * update, so it must be set up before.
 */
#include "behaviours/screen/aiEn2dTextHatcher.h"

#include "behaviours/screen/aiEn2dController.h"
#include "behaviours/screen/aiEn2dTestController.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr const char* kAiEn2dTextHatcherUseTextKey = "UseText";
constexpr const char* kIndividualKey = "UseIndividualChars";
constexpr const char* kAiEn2dTextHatcherStringKey = "String";
constexpr std::int32_t kDrawnWithoutCulling = 1;

// Puts the part at the origin and selects the bank for what is appended next. Runs already in the
// part stay, so a studio frame and a text can share one part.
en2d& resetPart(enEntity& entity, const char* bankPath)
{
    if (!entity.get2d())
        entity.set2d(std::make_unique<en2d>());
    en2d& part = *entity.get2d();
    part.matrix = geF44m::identity;
    enName bank;
    bank.setFromPath(bankPath);
    part.setRunImageBank(bank);
    return part;
}
}

std::unique_ptr<enXmlElement> aiEn2dTextHatcher::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kAiEn2dTextHatcherUseTextKey, useText);
    node.setBool(kIndividualKey, individualCharacters);
    node.setString(kAiEn2dTextHatcherStringKey, string);
    return element;
}

void aiEn2dTextHatcher::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getBool(kAiEn2dTextHatcherUseTextKey, useText);
    node.getBool(kIndividualKey, individualCharacters);
    node.getString(kAiEn2dTextHatcherStringKey, string);
}

void aiEn2dTextHatcher::writeText(enEntity& entity, const char* bankPath, const char* text)
{
    aiEn2dController::printInto(resetPart(entity, bankPath), text);
}

void aiEn2dTextHatcher::showFrame(enEntity& entity, const char* bankPath)
{
    resetPart(entity, bankPath).appendCode(0);
}

void aiEn2dTextHatcher::update(enEntity& entity)
{
    if (done)
        return;
    done = true;
    // There is no return after the frame: the string is still hatched, so useText set to false
    // adds a sprite and does not replace the text.
    if (!useText)
        showFrame(entity, kStudioBank);

    // A null string hatches nothing rather than the letters of "Null".
    const char* whole = string == enName() ? nullptr : string.getText();
    // The zero fill provides the terminator: strncpy copies at most 255 bytes and adds no zero
    // when the string is that long or longer, so the last byte must already be 0.
    char text[kMaxCharacters + 1] = {};
    if (whole)
        std::strncpy(text, whole, kMaxCharacters);

    if (individualCharacters)
        hatchCharacters(entity, text);
    else
        writeText(entity, kTextBank, text);
}

void aiEn2dTextHatcher::hatchCharacters(enEntity& hatcher, const char* text)
{
    const auto* controller = dynamic_cast<const aiEn2dTestController*>(hatcher.getAI(kControllerSlot));
    const char* hatcherName = hatcher.getName().getText();
    for (std::size_t i = 0; text[i] != '\0'; ++i)
    {
        auto* made = new enEntity; // joins the manager's make list
        if (controller)
        {
            std::unique_ptr<enAI> copy = controller->create();
            static_cast<aiEn2dTestController&>(*copy).settings.characterIndex = static_cast<std::int32_t>(i);
            made->setAI(0, std::move(copy));
        }
        char name[300];
        std::snprintf(name, sizeof name, "%s_%zu", hatcherName ? hatcherName : "", i);
        made->setName(enName(name));
        made->get3d().cullingMode = kDrawnWithoutCulling;
        // Characters all start at the hatcher's place; it is the index given to each controller
        // copy that spreads them out.
        made->get3d().transform = hatcher.get3d().transform;
        const char character[2] = {text[i], '\0'};
        writeText(*made, kTextBank, character);
    }
}
