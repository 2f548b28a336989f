/*
 * Keeps a pace-note egg and its entity in step while the egg is being edited. The start gives the
 * entity a 2D part for the note and turns it along the race line. Each update in focus handles the
 * keys, draws the sphere and the note, and then copies in one direction only: a change goes into
 * the egg, otherwise the egg's parameters are read back. Out of focus the note is hidden and the
 * egg is left alone.
 */
#include "game/race/editing/EditControllergaRacePaceNoteAI.h"

#include "core/broker/enParamNode.h"
#include "core/services/enInputDevices.h"
#include "core/xml/enXmlElement.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/en2d.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"

#include <array>
#include <cstdio>

namespace
{
// These texts are the parameter names in the egg, so writing and reading must share them to the
// letter.
constexpr const char* kTriggerKey = "Pace Note Trigger ID (Unique)";
constexpr const char* kNoteKey = "Pace Note ID (Graphics to Display)";
constexpr const char* kDistanceKey = "Distance";
constexpr const char* kNoteBank = "hud/pacenotes";
constexpr const char* kFont = "fonts/font10/font_small";
constexpr float kPartX = 320.0f;
constexpr float kPartY = 406.0f;
constexpr float kNumberY = -60.0f;
constexpr int kSphereDetail = 15;
const geF4v kSphereColour{1.0f, 0.0f, 0.0f, 1.0f};
}

std::unique_ptr<enXmlElement> EditControllergaRacePaceNoteAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kTriggerKey, triggerId);
    node.setInt(kNoteKey, noteId);
    node.setFloat(kDistanceKey, distance);
    return element;
}

void EditControllergaRacePaceNoteAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    // writeParams leaves the egg keys out, and readEggKeys keeps the present names when they are
    // missing, so rereading the egg does not lose the link to it.
    readEggKeys(node);
    node.getInt(kTriggerKey, triggerId);
    node.getInt(kNoteKey, noteId);
    node.getFloat(kDistanceKey, distance);
}

void EditControllergaRacePaceNoteAI::start(enEntity& entity)
{
    // Without its egg the entity gets no 2D part, which is why the other methods test for null.
    if (!findEgg())
        return;
    auto part = std::make_unique<en2d>();
    part->matrix.setPosition({kPartX, kPartY, 0.0f});
    part->flags |= en2d::kVisible;
    part->drawMode = en2d::kDrawOnView;
    entity.set2d(std::move(part));
    faceAlongRaceLine(entity);
}

void EditControllergaRacePaceNoteAI::update(enEntity& entity)
{
    // A true result can mean that this controller has been deleted, so no member may be touched
    // after it.
    if (removedWhenNotEditing(entity))
        return;
    en2d* part = entity.get2d();
    if (!inFocus())
    {
        if (part)
            part->flags &= static_cast<std::uint8_t>(~en2d::kVisible);
        return;
    }
    if (part)
        part->flags |= en2d::kVisible;
    setHelp({"HELP", "Up/Down Arrow - Increase/Decrease Sphere", "Left/Right Arrow - Select Different Pacenote",
             "LeftControl + Left/Right Arrow - Move along Race Line"});
    const bool changed = handleKeys(entity);
    enDebugPrimitives::instance().addSphere(entity.get3d().transform.position(), distance, kSphereColour,
                                            kSphereDetail, kSphereDetail);
    showNote(entity);
    // Reading the egg after a key press would put the old values back, so a change is stored
    // instead.
    if (changed)
        storeIntoEgg(entity);
    else
        loadFromEgg(entity);
}

bool EditControllergaRacePaceNoteAI::handleKeys(enEntity& entity)
{
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    // A press reported to the move is not seen again below.
    bool changed = moveOnLeftControl(entity, keyboard);
    if (keyboard.isRightPressed())
    {
        ++noteId;
        changed = true;
    }
    else if (keyboard.isLeftPressed())
    {
        // A press at note 0 leaves it there and does not count as a change, though a move along
        // the line made before still does.
        if (noteId - 1 < 0)
            noteId = 0;
        else
        {
            --noteId;
            changed = true;
        }
    }
    else if (keyboard.isUpPressed())
        changed |= raiseOrLower(distance, 1);
    else if (keyboard.isDownPressed())
        changed |= raiseOrLower(distance, -1);
    return changed;
}

void EditControllergaRacePaceNoteAI::showNote(enEntity& entity) const
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    // The text is built anew on each call, and the bank must be set before the code or text that
    // uses it.
    part->clearText();
    part->setRunPosition(0.0f, 0.0f, 0.0f);
    part->setRunImageBank(enName(kNoteBank));
    // The cast would turn -1 into 65535.
    if (noteId >= 0) // no picture before a note is chosen
        part->appendCode(static_cast<std::uint16_t>(noteId));
    part->setRunPosition(0.0f, kNumberY, 0.0f);
    part->setRunImageBank(enName(kFont));
    // Sixteen characters hold any 32-bit number with its sign and terminator. Note 7 is padded to
    // two spaces and a 7.
    std::array<char, 16> number{};
    std::snprintf(number.data(), number.size(), "%3d", noteId);
    part->appendText(number.data());
}
