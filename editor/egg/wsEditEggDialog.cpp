/*
 * Runs the modal dialog that edits a private copy of one egg on three tab pages, of which at most
 * one exists at a time. run creates the dialog, whose messages reach handleMessage; init adds the
 * tabs, and a change of tab reads the old page into the copy, destroys it and fills the new one.
 * While m_slots edits a slot's parameters, OK and Cancel are disabled. OK ends with ok at 1 and
 * Cancel with 0; applyTo copies the values to a given egg and does not look at ok itself.
 */
#include "editor/egg/wsEditEggDialog.h"

#include "editor/cursor/wsEditorCursor.h"
#include "editor/egg/wsEggDialogFields.h"
#include "editor/egg/wsEggDialogResources.h"
#include "framework/scene/enEgg.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <string>

namespace
{

namespace ids = wsEggDialogResources;
namespace fields = wsEggDialogFields;

constexpr const char* kTabNames[] = {"Egg", "en3d", "en2d"};
// Indexed by tab number, so the order has to match kTabNames and the page numbers used in fillPage
// and readPage.
constexpr int kPageResources[] = {ids::kEggPage, ids::kEn3dPage, ids::kEn2dPage};
constexpr const char* kTitleWithName = "Editing Egg [%s]";
constexpr const char* kEditEggDialogTitle = "Edit EGG properties";
constexpr std::int32_t kLowestPriority = 0;
constexpr std::int32_t kHighestPriority = 6;
constexpr std::int32_t kImageListType = 0; // ".gxp"; 1 is ".gxb"

struct FlagBox
{
    int control;
    std::uint8_t bit;
};
// Used for flags3d on the en3d page and for flags2d on the en2d page, which therefore share these
// control ids and bits.
constexpr FlagBox kPartFlags[] = {
    {ids::kDraw2d, enEgg::kDraw2d},
    {ids::kInterpolated, enEgg::kInterpolated},
    {ids::kVisible, enEgg::kVisible},
    {ids::kZBuffered, enEgg::kZBuffered},
};

// The three fields must have consecutive ids, x first. Only the position of the matrix is set.
void readPosition(const wsUIDialog& page, geF44m& matrix)
{
    geF3v p = matrix.position();
    page.getFloat(ids::kPositionX, p.x);
    page.getFloat(ids::kPositionX + 1, p.y);
    page.getFloat(ids::kPositionX + 2, p.z);
    matrix.setPosition(p);
}

void showPosition(wsUIDialog& page, const geF44m& matrix)
{
    const geF3v p = matrix.position();
    page.setFloat(ids::kPositionX, p.x);
    page.setFloat(ids::kPositionX + 1, p.y);
    page.setFloat(ids::kPositionX + 2, p.z);
}

std::int8_t readPriority(const wsUIDialog& page, int id, std::int8_t current)
{
    std::int32_t value = current;
    page.getInt(id, value);
    // Clamped before narrowing: a typed 300 becomes 6, while the cast alone would wrap it to 44.
    return static_cast<std::int8_t>(std::clamp(value, kLowestPriority, kHighestPriority));
}

} // namespace

wsEditEggDialog::wsEditEggDialog() : m_egg(std::make_unique<enEgg>())
{
}

wsEditEggDialog::~wsEditEggDialog() = default;

// Only the pointers are kept, so the catalogues must outlive their use by the pages.
void wsEditEggDialog::setCatalogues(const wsResourceNameList* models, const wsResourceNameList* imageLists,
                                    const wsResourceNameList* imageBanks)
{
    m_models = models;
    m_imageLists = imageLists;
    m_imageBanks = imageBanks;
}

void wsEditEggDialog::applyTo(enEgg& egg) const
{
    // Copying the values forgets the egg's entity, which would then outlive
    // the next hatching: the editor keeps it.
    enEntity* hatched = egg.getEntity();
    egg.assign(*m_egg);
    egg.setEntity(hatched);
    // The angles are kept apart from the copy's matrix, so they are applied last, on the matrix
    // that assign has just filled.
    wsEditorCursor::orientationFromDialogAngles(pitch3d, yaw3d, roll3d, egg.matrix3d);
}

void wsEditEggDialog::run()
{
    ids::registerAll();
    // -1 means that no page exists, so the first call of showSelectedPage always creates one.
    m_shownPage = -1;
    m_dialog.create(this, nullptr, ids::kEditEgg, true, nullptr);
    // The pages and the tab control died with the dialog.
    m_page.destroy();
    m_tabs.destroy();
    m_shownPage = -1;
}

void wsEditEggDialog::handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                    win32::LParam)
{
    // Done before each message is handled, so the buttons follow the current state whichever
    // control spoke.
    refreshControls();
    switch (message)
    {
    case win32::message::initDialog:
        // The pages send their messages here too, and their own initDialog must not set up the
        // tabs again.
        if (window == m_dialog.handle())
            init();
        break;
    case win32::message::notify:
        // Any notification may lead here; showSelectedPage does nothing when the tab is unchanged.
        showSelectedPage();
        break;
    case win32::message::command:
        // The low word is the control's id. The notification code in the high word is dropped.
        onCommand(static_cast<int>(wParam & 0xFFFF));
        break;
    case wsEggSlotParameters::kCancelled:
        m_slots.cancel();
        refreshControls(); // OK and Cancel usable again at once
        break;
    case wsEggSlotParameters::kConfirmed:
        m_slots.confirm(*m_egg);
        refreshControls();
        break;
    default:
        break;
    }
}

void wsEditEggDialog::refreshControls()
{
    // Enabling a control may itself send messages: one update at a time.
    if (m_updating)
        return;
    m_updating = true;
    // The edit buttons exist on the egg page only.
    if (m_shownPage == kEggTab)
        wsEggSlotParameters::updateEditButtons(m_page, *m_egg);
    m_dialog.enable(win32::idOk, !m_slots.isEditing());
    m_dialog.enable(win32::idCancel, !m_slots.isEditing());
    m_updating = false;
}

void wsEditEggDialog::init()
{
    m_dialog.centreOnScreen();
    const win32::Size client = m_dialog.getClientSize();
    if (!m_tabs.create(&m_dialog, win32::style::child | win32::style::visible))
        return;
    // Half the inset is left free on either side, hence the whole inset off the width.
    m_tabs.setArea(enArea2d(kTabInset / 2, kTabInset / 2, client.width - kTabInset, kTabHeight));
    for (int i = 0; i < 3; ++i)
    {
        if (!m_tabs.insertTab(kTabNames[i], i, wsUITabControl::kTextMask))
        {
            m_tabs.destroy();
            return;
        }
    }
    showSelectedPage();
    const char* name = m_egg->name.getText();
    // An egg without a name gets the general title instead of empty brackets.
    if (m_egg->name.getId() != 0 && name)
        m_dialog.setTitle(kTitleWithName, name);
    else
        m_dialog.setTitle("%s", kEditEggDialogTitle);
    ok = 0;
}

void wsEditEggDialog::onCommand(int id)
{
    switch (id)
    {
    case win32::idOk:
        // Only the page on show needs reading; the others were read when their tabs were left.
        readPage(m_shownPage);
        m_dialog.endDialog(1);
        return;
    case win32::idCancel:
        // The copy may already hold values from pages left earlier, so ok is what tells a
        // cancelled edit from an accepted one.
        ok = 0;
        m_dialog.endDialog(2);
        return;
    case ids::kImageList:
    case ids::kImageBank:
        if (m_shownPage == kEn2dTab)
            changeListType();
        return;
    default:
        break;
    }
    // The slot buttons have consecutive ids, so kSlotEdit + 2 gives slot 2. Other ids fall outside
    // the range and are ignored, as is a second edit while one is running.
    const int slot = id - ids::kSlotEdit;
    if (m_shownPage == kEggTab && slot >= 0 && slot < enEgg::kSlotCount && !m_slots.isEditing())
    {
        if (!m_slots.begin(m_page, *m_egg, slot, true))
            return;
        refreshControls(); // OK and Cancel wait while the parameters are edited
        m_slots.run();
        refreshControls();
    }
}

void wsEditEggDialog::showSelectedPage()
{
    if (m_tabs.handle() == win32::WindowHandle::None)
        return;
    // The tab control reports -1 when no tab is selected, which counts as the first tab.
    m_selectedTab = std::max(0, win32::tabCurrent(m_tabs.handle()));
    if (m_selectedTab == m_shownPage || m_selectedTab > kEn2dTab)
        return;
    if (m_shownPage != -1)
    {
        // Read before the page is destroyed, since its values exist only in its controls until
        // then.
        readPage(m_shownPage);
        m_page.endDialog(0);
        m_page.destroy();
    }
    // Creating the next page sends messages that come back through refreshControls. With the old
    // number still set, that could update buttons on a page that is gone.
    m_shownPage = -1;
    if (!m_page.create(this, &m_dialog, kPageResources[m_selectedTab], false, nullptr))
        return;
    m_page.setPosition(kPageX, kPageY);
    m_page.wsWindow::show(); // a page template is made hidden
    // Set before the calls below, because refreshControls updates the edit buttons only when this
    // names the egg page.
    m_shownPage = m_selectedTab;
    fillPage(m_shownPage);
    refreshControls();
}

void wsEditEggDialog::fillPage(int page)
{
    switch (page)
    {
    case kEggTab:
        fillEggPage();
        break;
    case kEn3dTab:
        fillEn3dPage();
        break;
    case kEn2dTab:
        fillEn2dPage();
        break;
    default:
        return;
    }
    // readPage sets 1 on a change of tab as well, and filling the next page takes it back, so a 1
    // lasts once OK has read the last page.
    ok = 0;
}

void wsEditEggDialog::readPage(int page)
{
    switch (page)
    {
    case kEggTab:
        readEggPage();
        break;
    case kEn3dTab:
        readEn3dPage();
        break;
    case kEn2dTab:
        readEn2dPage();
        break;
    default:
        break;
    }
    ok = 1;
}

void wsEditEggDialog::fillEggPage()
{
    enEgg& egg = *m_egg;
    for (int slot = 0; slot < enEgg::kSlotCount; ++slot)
    {
        fields::fillSlotBox(m_page, slot, false);
        // Selected only after the box has been filled, since the text has to be in the list to be
        // found.
        fields::selectText(m_page, ids::kSlotCombo + slot, egg.slots[slot].name.getText());
        m_page.setText(ids::kSlotLabel + slot, std::to_string(slot).c_str());
    }
    m_page.setInt(ids::kDrawPriority, egg.drawPriority);
    m_page.setInt(ids::kTickPriority, egg.tickPriority);
    m_page.setInt(ids::kEggGroup, egg.group);
    fields::setFlag(m_page, ids::kFreezable, egg.flags, enEgg::kFreezable);
    fields::setFlag(m_page, ids::kHitable, egg.flags, enEgg::kHitable);
    m_page.setCheck(ids::kUseEn2d, egg.use2d != 0);
}

void wsEditEggDialog::readEggPage()
{
    enEgg& egg = *m_egg;
    egg.drawPriority = readPriority(m_page, ids::kDrawPriority, egg.drawPriority);
    egg.tickPriority = readPriority(m_page, ids::kTickPriority, egg.tickPriority);
    std::int32_t group = egg.group;
    m_page.getInt(ids::kEggGroup, group);
    // A negative group becomes 0.
    egg.group = std::max(0, group);
    fields::readFlag(m_page, ids::kHitable, egg.flags, enEgg::kHitable);
    fields::readFlag(m_page, ids::kFreezable, egg.flags, enEgg::kFreezable);
    // The en2d page goes by this value, and it is up to date there because this page is read
    // before the next is filled.
    egg.use2d = m_page.isChecked(ids::kUseEn2d) ? 1 : 0;
    for (int slot = 0; slot < enEgg::kSlotCount; ++slot)
    {
        const std::string shown = fields::comboText(m_page, ids::kSlotCombo + slot);
        // The text for a redundant slot is only a label, so it is stored as the empty name.
        egg.slots[slot].name = shown == fields::kRedundantSlot ? enName() : enName(shown.c_str());
    }
}

void wsEditEggDialog::fillEn3dPage()
{
    enEgg& egg = *m_egg;
    fields::fillCatalogue(m_page, ids::kModelCombo, fields::kNoGraphic, m_models);
    fields::selectText(m_page, ids::kModelCombo, egg.modelName3d.getText());
    showPosition(m_page, egg.matrix3d);
    // The angles come from the dialog's own fields and are not worked out from the matrix, so
    // typed values come back unchanged when the tab is shown again.
    m_page.setFloat(ids::kPitch, pitch3d);
    m_page.setFloat(ids::kYaw, yaw3d);
    m_page.setFloat(ids::kRoll, roll3d);
    for (const FlagBox& box : kPartFlags)
        fields::setFlag(m_page, box.control, egg.flags3d, box.bit);
}

void wsEditEggDialog::readEn3dPage()
{
    enEgg& egg = *m_egg;
    // Only the position goes into the matrix here; the angles wait in their fields until applyTo.
    readPosition(m_page, egg.matrix3d);
    m_page.getFloat(ids::kPitch, pitch3d);
    m_page.getFloat(ids::kYaw, yaw3d);
    m_page.getFloat(ids::kRoll, roll3d);
    egg.modelName3d = fields::resourceName(fields::comboText(m_page, ids::kModelCombo));
    for (const FlagBox& box : kPartFlags)
        fields::readFlag(m_page, box.control, egg.flags3d, box.bit);
}

void wsEditEggDialog::fillImages()
{
    const enEgg& egg = *m_egg;
    // Type 0 lists the image lists, any other type the image banks. Both use the combo id that the
    // en3d page uses for models.
    const wsResourceNameList* catalogue = egg.fileType2d == kImageListType ? m_imageLists : m_imageBanks;
    fields::fillCatalogue(m_page, ids::kModelCombo, fields::kNoGraphic, catalogue);
    fields::selectText(m_page, ids::kModelCombo, egg.imageBank2d.getText());
}

void wsEditEggDialog::fillEn2dPage()
{
    enEgg& egg = *m_egg;
    const bool bank = egg.fileType2d != kImageListType;
    m_page.enable(ids::kImageNumber, bank);
    m_page.setInt(ids::kImageNumber, egg.imageIndex2d);
    fillImages();
    m_page.setCheck(ids::kImageList, !bank);
    m_page.setCheck(ids::kImageBank, bank);
    showPosition(m_page, egg.matrix2d);
    m_page.setFloat(ids::kPitch, pitch2d);
    m_page.setFloat(ids::kYaw, yaw2d);
    m_page.setFloat(ids::kRoll, roll2d);
    for (const FlagBox& box : kPartFlags)
        fields::setFlag(m_page, box.control, egg.flags2d, box.bit);
    fields::setFlag(m_page, ids::kGlobal2d, egg.flags2d, enEgg::kGlobal2d);
    // Called last, because it overrides the enabling above: the image number is usable only with
    // 2d on and a bank chosen.
    enableEn2dControls();
}

void wsEditEggDialog::enableEn2dControls()
{
    const bool uses = m_egg->use2d == 1;
    m_page.enable(ids::kImageList, uses);
    m_page.enable(ids::kImageBank, uses);
    m_page.enable(ids::kGlobal2d, uses);
    m_page.enable(ids::kImageNumber, uses && m_egg->fileType2d != kImageListType);
}

void wsEditEggDialog::readEn2dPage()
{
    enEgg& egg = *m_egg;
    // With 2d switched off the page is not read, so the egg keeps its earlier 2d values.
    if (egg.use2d != 1)
        return;
    m_page.getInt(ids::kImageNumber, egg.imageIndex2d);
    readPosition(m_page, egg.matrix2d);
    m_page.getFloat(ids::kPitch, pitch2d);
    m_page.getFloat(ids::kYaw, yaw2d);
    m_page.getFloat(ids::kRoll, roll2d);
    egg.imageBank2d = fields::resourceName(fields::comboText(m_page, ids::kModelCombo));
    for (const FlagBox& box : kPartFlags)
        fields::readFlag(m_page, box.control, egg.flags2d, box.bit);
    fields::readFlag(m_page, ids::kGlobal2d, egg.flags2d, enEgg::kGlobal2d);
}

void wsEditEggDialog::changeListType()
{
    enEgg& egg = *m_egg;
    const std::int32_t type = m_page.isChecked(ids::kImageList) ? kImageListType : 1;
    // A click on the button already chosen ends here; going on would reset the image number for
    // nothing.
    if (type == egg.fileType2d)
        return;
    egg.fileType2d = type;
    // The number counted within the old kind of file, so it starts again from 0, in the egg and in
    // the field.
    egg.imageIndex2d = 0;
    m_page.enable(ids::kImageNumber, type != kImageListType);
    m_page.setInt(ids::kImageNumber, 0);
    fillImages();
}
