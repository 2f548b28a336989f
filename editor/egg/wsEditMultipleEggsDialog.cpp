/*
 * Runs one modal dialog whose answers can be laid over any number of eggs. init fills the controls
 * from a template egg and the "no change" values; on OK, readBack turns the controls into the
 * template, the angles, flagMask and the two priority switches; applyTo then writes the chosen
 * values to one egg. applyTo relies on readBack having run, because that is what stores the
 * "__Not_Set" names it compares with. Slot parameters take a side path: m_slots edits them and
 * confirms them straight into the template.
 */
#include "editor/egg/wsEditMultipleEggsDialog.h"

#include "editor/cursor/wsEditorCursor.h"
#include "editor/egg/wsEggDialogFields.h"
#include "editor/egg/wsEggDialogResources.h"
#include "framework/scene/enEgg.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <string>

namespace
{

namespace ids = wsEggDialogResources;
namespace fields = wsEggDialogFields;

// The third state of a three-state check box, beside 0 for clear and 1 for ticked. Here it means
// that the flag stays as the egg has it.
constexpr int kIndeterminate = 2;
constexpr std::int32_t kEditMultipleEggsDialogLowestPriority = 0;
constexpr std::int32_t kEditMultipleEggsDialogHighestPriority = 6;

// Where each flag box's state goes: the mask bit, the egg's flag byte
// (en3d flags or the egg's own) and its bit.
struct EditMultipleEggsDialogFlagBox
{
    int control;
    std::uint8_t maskBit;
    bool eggFlags; // the egg's own flags; else its en3d flags
    std::uint8_t bit;
};
// init, readBack and applyTo all walk this table, so a further flag box needs a row here, a mask
// bit and a control in the dialog template. The mask bit is independent of the flag's own bit.
constexpr EditMultipleEggsDialogFlagBox kFlagBoxes[] = {
    {ids::kDraw2d, wsEditMultipleEggsDialog::kMaskDraw2d, false, enEgg::kDraw2d},
    {ids::kFreezable, wsEditMultipleEggsDialog::kMaskFreezable, true, enEgg::kFreezable},
    {ids::kInterpolated, wsEditMultipleEggsDialog::kMaskInterpolated, false, enEgg::kInterpolated},
    {ids::kVisible, wsEditMultipleEggsDialog::kMaskVisible, false, enEgg::kVisible},
    {ids::kZBuffered, wsEditMultipleEggsDialog::kMaskZBuffered, false, enEgg::kZBuffered},
    {ids::kHitable, wsEditMultipleEggsDialog::kMaskHitable, true, enEgg::kHitable},
};

// Returns a reference so that readBack can change the template in place. applyTo makes the same
// choice itself, because its template is const and cannot bind to this parameter.
std::uint8_t& flagByte(enEgg& egg, const EditMultipleEggsDialogFlagBox& box)
{
    return box.eggFlags ? egg.flags : egg.flags3d;
}

// -1 (or a field that does not read as a number) leaves the priority unset.
bool readSharedPriority(const wsUIDialog& dialog, int id, std::int8_t& priority)
{
    std::int32_t value = wsEditMultipleEggsDialog::kPriorityNotSet;
    dialog.getInt(id, value);
    // Tested before the clamp, which would turn -1 into the real priority 0. Other values are
    // pulled into range: 9 becomes 6 and -5 becomes 0.
    if (value == wsEditMultipleEggsDialog::kPriorityNotSet)
        return false;
    priority = static_cast<std::int8_t>(std::clamp(value, kEditMultipleEggsDialogLowestPriority, kEditMultipleEggsDialogHighestPriority));
    return true;
}

} // namespace

wsEditMultipleEggsDialog::wsEditMultipleEggsDialog() : m_template(std::make_unique<enEgg>())
{
    enEgg& egg = *m_template;
    // The identity matrix has its position at zero, and this position serves as the offset, so an
    // unedited template moves nothing.
    egg.matrix3d = geF44m::identity;
    egg.flags = static_cast<std::uint8_t>(egg.flags & ~(enEgg::kFreezable | enEgg::kHitable));
    egg.flags3d = static_cast<std::uint8_t>(
        egg.flags3d & ~(enEgg::kDraw2d | enEgg::kInterpolated | enEgg::kVisible | enEgg::kZBuffered));
}

// Defined here, where enEgg is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
wsEditMultipleEggsDialog::~wsEditMultipleEggsDialog() = default;

void wsEditMultipleEggsDialog::setCatalogues(const wsResourceNameList* models, const wsResourceNameList* imageLists,
                                             const wsResourceNameList* imageBanks)
{
    // Only the pointers are kept, so the model list must still exist when init fills the combo
    // box. A null model list leaves "__Not_Set" as the only entry.
    m_models = models;
    m_imageLists = imageLists;
    m_imageBanks = imageBanks;
}

void wsEditMultipleEggsDialog::run()
{
    // The template has to be registered before create asks for it by id.
    ids::registerAll();
    m_dialog.create(this, nullptr, ids::kEditMultipleEggs, true, nullptr);
}

void wsEditMultipleEggsDialog::handleMessage(win32::WindowHandle window, win32::MessageId message,
                                             win32::WParam wParam, win32::LParam)
{
    refreshControls();
    switch (message)
    {
    case win32::message::initDialog:
        if (window == m_dialog.handle())
            init();
        break;
    case win32::message::command:
        // The low word of wParam is the control's id; the high word, the notification code, is
        // dropped.
        onCommand(static_cast<int>(wParam & 0xFFFF));
        break;
    case wsEggSlotParameters::kCancelled:
        m_slots.cancel();
        refreshControls(); // OK and Cancel usable again at once
        break;
    case wsEggSlotParameters::kConfirmed:
        m_slots.confirm(*m_template);
        refreshControls();
        break;
    default:
        break;
    }
}

void wsEditMultipleEggsDialog::refreshControls()
{
    // Enabling a control may itself send messages: one update at a time.
    if (m_updating)
        return;
    m_updating = true;
    wsEggSlotParameters::updateEditButtons(m_dialog, *m_template);
    m_dialog.enable(win32::idOk, !m_slots.isEditing());
    m_dialog.enable(win32::idCancel, !m_slots.isEditing());
    m_updating = false;
}

void wsEditMultipleEggsDialog::init()
{
    const win32::Point pointer = win32::getCursorPos();
    m_dialog.setPosition(pointer.x, pointer.y);
    enEgg& egg = *m_template;
    fields::fillCatalogue(m_dialog, ids::kModelCombo, fields::kNotSet, m_models);
    // A name that is not in the list selects item 0, which is "__Not_Set" because fillCatalogue
    // adds that first. The slot boxes below work the same way.
    fields::selectText(m_dialog, ids::kModelCombo, egg.modelName3d.getText());
    for (int i = 0; i < 3; ++i)
        m_dialog.setFloat(ids::kPositionX + i, 0.0f);
    m_dialog.setFloat(ids::kPitch, kNotSet);
    m_dialog.setFloat(ids::kYaw, kNotSet);
    m_dialog.setFloat(ids::kRoll, kNotSet);
    for (const EditMultipleEggsDialogFlagBox& box : kFlagBoxes)
        m_dialog.setCheckState(box.control, kIndeterminate);
    m_dialog.setInt(ids::kDrawPriority, kPriorityNotSet);
    m_dialog.setInt(ids::kTickPriority, kPriorityNotSet);
    for (int slot = 0; slot < enEgg::kSlotCount; ++slot)
    {
        fields::fillSlotBox(m_dialog, slot, true);
        m_dialog.setText(ids::kSlotLabel + slot, std::to_string(slot).c_str());
        fields::selectText(m_dialog, ids::kSlotCombo + slot, egg.slots[slot].name.getText());
    }
    ok = 0;
    refreshControls();
}

void wsEditMultipleEggsDialog::onCommand(int id)
{
    switch (id)
    {
    case win32::idOk:
        // The controls are read while the dialog still exists, and ok is set only after the values
        // are in place.
        readBack();
        ok = 1;
        m_dialog.endDialog(1);
        return;
    case win32::idCancel:
        ok = 0;
        m_dialog.endDialog(2);
        return;
    default:
        break;
    }
    // Maps the four "Edit..." ids to slots: kSlotEdit + 2 gives slot 2, and an id outside the run
    // fails the range test. The isEditing test keeps a second edit from starting over one in
    // progress.
    const int slot = id - ids::kSlotEdit;
    if (slot >= 0 && slot < enEgg::kSlotCount && !m_slots.isEditing())
    {
        if (!m_slots.begin(m_dialog, *m_template, slot, false))
            return;
        refreshControls(); // OK and Cancel wait while the parameters are edited
        m_slots.run();
        refreshControls();
    }
}

void wsEditMultipleEggsDialog::readBack()
{
    enEgg& egg = *m_template;
    geF3v offset;
    m_dialog.getFloat(ids::kPositionX, offset.x);
    m_dialog.getFloat(ids::kPositionX + 1, offset.y);
    m_dialog.getFloat(ids::kPositionX + 2, offset.z);
    egg.matrix3d.setPosition(offset);
    m_dialog.getFloat(ids::kPitch, pitch);
    m_dialog.getFloat(ids::kYaw, yaw);
    m_dialog.getFloat(ids::kRoll, roll);
    // "Not set" is compared before the text becomes a resource path, which
    // would lower its case and never match again.
    const std::string model = fields::comboText(m_dialog, ids::kModelCombo);
    if (model == fields::kNotSet)
        egg.modelName3d = enName(fields::kNotSet);
    else
        egg.modelName3d = fields::resourceName(model);
    for (int slot = 0; slot < enEgg::kSlotCount; ++slot)
    {
        const std::string shown = fields::comboText(m_dialog, ids::kSlotCombo + slot);
        // An empty name is a real choice here: applyTo sees that it differs from "__Not_Set" and
        // assigns the empty slot over the egg's own. "__Not_Set" itself is stored as the name, to
        // be recognised there.
        egg.slots[slot].name = shown == fields::kRedundantSlot ? enName() : enName(shown.c_str());
    }
    // Rebuilt from zero, so that a box returned to indeterminate does not keep its bit from an
    // earlier OK.
    flagMask = 0;
    for (const EditMultipleEggsDialogFlagBox& box : kFlagBoxes)
    {
        const int state = m_dialog.getCheck(box.control);
        if (state == kIndeterminate || state < 0)
            continue;
        // The mask says that the flag was chosen, the flag byte says what was chosen. A cleared
        // "Visible" box has state 0: mask bit 8 is set and kVisible is cleared in the template, so
        // applyTo switches it off.
        flagMask = static_cast<std::uint8_t>(flagMask | box.maskBit);
        enEgg::setBit(flagByte(egg, box), box.bit, state == 1);
    }
    drawPrioritySet = readSharedPriority(m_dialog, ids::kDrawPriority, egg.drawPriority) ? 1 : 0;
    tickPrioritySet = readSharedPriority(m_dialog, ids::kTickPriority, egg.tickPriority) ? 1 : 0;
}

void wsEditMultipleEggsDialog::applyTo(enEgg& egg) const
{
    const enEgg& values = *m_template;
    if (values.modelName3d != enName(wsEggDialogFields::kNotSet))
        egg.modelName3d = values.modelName3d;
    wsEditorCursor::orientationFromDialogAngles(pitch, yaw, roll, egg.matrix3d);
    // Read after the orientation step and written back with the offset added, so eggs keep their
    // distances from each other: x = 10 with an offset of 2.5 becomes 12.5. Applying the same
    // result twice moves the egg twice.
    geF3v position = egg.matrix3d.position();
    const geF3v offset = values.matrix3d.position();
    position.x += offset.x;
    position.y += offset.y;
    position.z += offset.z;
    egg.matrix3d.setPosition(position);
    for (const EditMultipleEggsDialogFlagBox& box : kFlagBoxes)
    {
        if (flagMask & box.maskBit)
            enEgg::setBit(box.eggFlags ? egg.flags : egg.flags3d, box.bit,
                          ((box.eggFlags ? values.flags : values.flags3d) & box.bit) != 0);
    }
    // Clamped again because templateEgg() lets callers change the template without passing through
    // readSharedPriority.
    if (drawPrioritySet)
        egg.drawPriority = static_cast<std::int8_t>(std::clamp<std::int32_t>(values.drawPriority, kEditMultipleEggsDialogLowestPriority, kEditMultipleEggsDialogHighestPriority));
    if (tickPrioritySet)
        egg.tickPriority = static_cast<std::int8_t>(std::clamp<std::int32_t>(values.tickPriority, kEditMultipleEggsDialogLowestPriority, kEditMultipleEggsDialogHighestPriority));
    for (int slot = 0; slot < enEgg::kSlotCount; ++slot)
    {
        if (values.slots[slot].name != enName(wsEggDialogFields::kNotSet))
            egg.slots[slot].assign(values.slots[slot]);
    }
}
