/*
 * Edits one particle record in a modal frame whose tab control swaps a single page window. While
 * run() blocks, messages from frame and page both arrive in handleMessage(), which sets up the
 * tabs, follows tab changes and ends the dialog. Values go from record to controls in fillPage()
 * and back in storePage(), steered by the page table except on page 0, the Model page, which has
 * its own pair of methods. currentPage names the page the live controls belong to, so a page is
 * stored before it is destroyed, and currentPage is set before filling.
 */
#include "editor/particle/wsParticleRecordDialog.h"

#include "editor/controls/wsUIComboBox.h"
#include "editor/files/wsResourceNameList.h"
#include "framework/effects/enParticleRecordManager.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"

#include <array>
#include <cstring>
#include <strings.h>

namespace
{

using namespace wsParticleDialogResources;

constexpr const char* kParticleRecordDialogTitle = "Editing Particle Record";
// A record keeps the position in this array as its renderMode, so the order is part of the data: 2
// means "Velocity Orientated". Visual types are stored by their text instead.
constexpr std::array<const char*, 4> kRenderModes{"Normal", "Rotated", "Velocity Orientated", "Velocity Stretched"};
constexpr std::array<const char*, 5> kVisualTypes{"Blend", "Add", "Density Absorb", "Color Absorb", "Solid"};
constexpr std::uint32_t kTabStyle = win32::style::child | win32::style::visible | win32::style::clipSiblings;
constexpr std::uint32_t kMultiLine = 0x0200; // the tabs wrap into rows

// A page's list as a combo-box wrapper for the time of one call, so the
// catalogue can fill it; the page keeps the window.
class BorrowedList : public wsUIComboBox
{
public:
    explicit BorrowedList(win32::WindowHandle list) { adopt(list); }
    // Lets go of the window before the base class destructor runs, so that destructor has no
    // control of the page to act on.
    ~BorrowedList() override { adopt(win32::WindowHandle::None); }
};

// The first entry whose text begins with the prefix, without case; 0 when none does.
int entryStartingWith(win32::WindowHandle list, const char* prefix)
{
    const int count = win32::comboCount(list);
    const std::size_t length = std::strlen(prefix);
    for (int i = 0; i < count; ++i)
    {
        const auto text = win32::comboItemText(list, i);
        if (text && strncasecmp(text->c_str(), prefix, length) == 0)
            return i;
    }
    return 0;
}

} // namespace

void wsParticleRecordDialog::setCatalogues(const wsResourceNameList* models, const wsResourceNameList* images)
{
    m_models = models;
    m_images = images;
}

// The modal create() returns once the dialog has ended, with the outcome in accepted and record.
// currentPage is not reset here, so one object serves one run; the editor makes a new dialog for
// each edit.
void wsParticleRecordDialog::run()
{
    wsParticleDialogResources::registerAll();
    accepted = false;
    dialog.create(this, nullptr, kEditParticleRecord, true, nullptr);
    page.destroy();
    tabs.destroy();
}

void wsParticleRecordDialog::handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                           win32::LParam)
{
    // Frame and page share this handler, and the window tells them apart. Without the test, the
    // page's own initDialog would run initialise() again; the radio buttons, in contrast, count
    // only when they come from the page.
    const bool fromDialog = window == dialog.handle();
    switch (message)
    {
    case win32::message::initDialog:
        if (fromDialog)
            initialise();
        break;
    case win32::message::notify:
        changePage();
        break;
    case win32::message::command:
        switch (wParam & 0xFFFF)
        {
        case kModelRadio:
        case kTextureRadio:
            if (!fromDialog && currentPage == 0)
                applyPrimitiveKind();
            break;
        case win32::idOk:
            if (fromDialog)
            {
                // The shown page has not reached the record yet; pages left earlier were stored by
                // changePage().
                storePage();
                accepted = true;
                dialog.endDialog(0);
            }
            break;
        case win32::idCancel:
            if (fromDialog)
            {
                accepted = false;
                dialog.endDialog(0);
            }
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

void wsParticleRecordDialog::initialise()
{
    if (record.name.getId() != 0)
        dialog.setTitle("%s [%s]", kParticleRecordDialogTitle, record.name.textOrEmpty());
    else
        dialog.setTitle("%s", kParticleRecordDialogTitle);
    const win32::Point pointer = win32::getCursorPos();
    dialog.setPosition(pointer.x, pointer.y);
    if (!tabs.create(&dialog, kTabStyle | kMultiLine))
        return;
    const win32::Size outer = dialog.getWindowSize();
    tabs.resize(outer.width - kTabMarginWidth, outer.height - kTabMarginHeight);
    for (int i = 0; i < kPageCount; ++i)
    {
        if (!tabs.insertTab(pages()[static_cast<std::size_t>(i)].tab, i, wsUITabControl::kTextMask))
        {
            // An incomplete row of tabs is given up as a whole. With no tab control changePage()
            // returns at once, so no page appears and the record keeps its values.
            tabs.destroy();
            return;
        }
    }
    // currentPage is still -1 here, so with tab 0 selected this creates and fills the first page,
    // and storePage() has nothing to store.
    changePage();
    accepted = false;
}

void wsParticleRecordDialog::changePage()
{
    if (tabs.handle() == win32::WindowHandle::None)
        return;
    selectedTab = win32::tabCurrent(tabs.handle());
    if (selectedTab != currentPage && selectedTab >= 0 && selectedTab < kPageCount)
    {
        // Must come before destroy(), since the values are read from the page's live controls.
        storePage();
        page.destroy();
        if (page.create(this, &dialog, pages()[static_cast<std::size_t>(selectedTab)].resource, false, nullptr))
        {
            page.setPosition(kPageX, kPageY);
            currentPage = selectedTab;
            fillPage();
        }
    }
    // Also reached when the page could not be created; the handle test in storePage() then keeps
    // the record untouched.
    currentPage = selectedTab;
}

void wsParticleRecordDialog::fillPage()
{
    if (currentPage < 0 || page.handle() == win32::WindowHandle::None)
        return;
    if (currentPage == 0)
    {
        fillModelPage();
        return;
    }
    for (const Field& field : pages()[static_cast<std::size_t>(currentPage)].fields)
    {
        // The kind tells which member pointer of the field is set; the rest default to null, so a
        // case may follow only its own. record.*field.number means the member of record that
        // field.number points to.
        switch (field.kind)
        {
        case FieldKind::Number:
            page.setFloat(field.ids[0], record.*field.number);
            break;
        case FieldKind::Vector:
        {
            const geF3v& v = record.*field.vector;
            page.setFloat(field.ids[0], v.x);
            page.setFloat(field.ids[1], v.y);
            page.setFloat(field.ids[2], v.z);
            break;
        }
        case FieldKind::Check:
            page.setCheck(field.ids[0], record.*field.flag);
            break;
        case FieldKind::ClassList:
        {
            const win32::WindowHandle list = page.getItem(field.ids[0]);
            win32::comboReset(list);
            const enParticleRecordManager& table = enParticleRecordManager::instance();
            for (int i = 0; i < table.getCount(); ++i)
                win32::comboAddString(list, table.get(i).name.textOrEmpty());
            // Has to follow the filling, because it searches the list and adds the stored name if
            // it is not there.
            selectName(field.ids[0], record.*field.name);
            break;
        }
        default:
            break;
        }
    }
}

void wsParticleRecordDialog::storePage()
{
    if (currentPage < 0 || page.handle() == win32::WindowHandle::None)
        return;
    if (currentPage == 0)
    {
        storeModelPage();
        return;
    }
    for (const Field& field : pages()[static_cast<std::size_t>(currentPage)].fields)
    {
        switch (field.kind)
        {
        case FieldKind::Number:
            // Text that is no number (or no size above zero) keeps the field as it was.
            if (field.positive)
                page.getPositiveFloat(field.ids[0], record.*field.number);
            else
                page.getFloat(field.ids[0], record.*field.number);
            break;
        case FieldKind::Vector:
        {
            geF3v& v = record.*field.vector;
            // The components are stored one by one: "1", "abc" and "3" typed over (0, 5, 0) give
            // (1, 5, 3).
            page.getFloat(field.ids[0], v.x);
            page.getFloat(field.ids[1], v.y);
            page.getFloat(field.ids[2], v.z);
            break;
        }
        case FieldKind::Check:
            record.*field.flag = page.isChecked(field.ids[0]);
            break;
        case FieldKind::ClassList:
            record.*field.name = enName(listText(field.ids[0]).c_str());
            break;
        default:
            break;
        }
    }
}

void wsParticleRecordDialog::fillModelPage()
{
    page.setCheck(kFaceCamera, record.faceCamera);

    const win32::WindowHandle modes = page.getItem(kRenderModeList);
    win32::comboReset(modes);
    for (const char* mode : kRenderModes)
        win32::comboAddString(modes, mode);
    // A mode outside 0 to 3 selects the first entry instead of indexing past the array. A known
    // one is looked up by its text, so its position in the list need not equal its number.
    const bool known = record.renderMode >= 0 && record.renderMode < static_cast<int>(kRenderModes.size());
    win32::comboSetSelection(
        modes, known ? entryStartingWith(modes, kRenderModes[static_cast<std::size_t>(record.renderMode)]) : 0);

    const win32::WindowHandle visuals = page.getItem(kVisualTypeList);
    win32::comboReset(visuals);
    for (const char* visual : kVisualTypes)
        win32::comboAddString(visuals, visual);
    const auto chosen = record.visualType.getId() != 0 ? entryStartingWith(visuals, record.visualType.textOrEmpty()) : 0;
    win32::comboSetSelection(visuals, chosen);

    const bool model = record.modelName.getId() != 0;
    // The radio buttons must be set before applyPrimitiveKind(), which reads them back. A record
    // holding both names counts as a model and loses its texture name there.
    page.setCheck(kModelRadio, model);
    page.setCheck(kTextureRadio, !model);
    applyPrimitiveKind();
}

// Brings the record and the controls in line with the radio buttons, both when the page is filled
// and when a button is clicked. The other kind's name is dropped at once, so going to Texture and
// back to Model does not restore the earlier model.
void wsParticleRecordDialog::applyPrimitiveKind()
{
    // A record never keeps both a model and a texture.
    const bool model = page.isChecked(kModelRadio);
    if (model)
        record.textureName = enName();
    else
        record.modelName = enName();
    page.enable(kFaceCamera, model);
    page.setCheck(kFaceCamera, record.faceCamera);
    fillPrimitiveList();
}

void wsParticleRecordDialog::fillPrimitiveList()
{
    const bool model = page.isChecked(kModelRadio);
    BorrowedList list(page.getItem(kPrimitiveList));
    list.reset();
    // Picks the catalogue for the chosen kind. If it is null the list stays empty, and
    // selectName() then adds the record's own name when there is one.
    if (const wsResourceNameList* catalogue = model ? m_models : m_images)
        catalogue->fillComboBox(list);
    selectName(kPrimitiveList, model ? record.modelName : record.textureName);
}

void wsParticleRecordDialog::selectName(int listId, enName name)
{
    const win32::WindowHandle list = page.getItem(listId);
    if (name.getId() == 0)
    {
        win32::comboSetSelection(list, 0);
        return;
    }
    // The model and texture lists hold resource names: the text that reads back as this one.
    const bool resource = listId == kPrimitiveList;
    // toPath() is the counterpart of setFromPath() in storeModelPage(). The text is copied into a
    // string because a temporary name ends with this statement.
    const std::string wanted = (resource ? name.toPath() : name).textOrEmpty();
    const int count = win32::comboCount(list);
    for (int i = 0; i < count; ++i)
    {
        const auto text = win32::comboItemText(list, i);
        if (text && strcasecmp(text->c_str(), wanted.c_str()) == 0)
        {
            win32::comboSetSelection(list, i);
            return;
        }
    }
    // The add returns the new entry's position, so the selection is right even in a list that
    // sorts its entries.
    win32::comboSetSelection(list, win32::comboAddString(list, wanted));
}

std::string wsParticleRecordDialog::listText(int listId) const
{
    const win32::WindowHandle list = page.getItem(listId);
    const auto text = win32::comboItemText(list, win32::comboSelection(list));
    return text ? text->substr(0, kMaxText) : std::string();
}

// Stores the chosen kind and clears the other's name, so the record leaves the page with a model
// or a texture, not both. Facing the camera goes with models and is set to false for a texture.
void wsParticleRecordDialog::storeModelPage()
{
    enName primitive;
    primitive.setFromPath(listText(kPrimitiveList).c_str());
    if (page.isChecked(kModelRadio))
    {
        record.modelName = primitive;
        record.faceCamera = page.isChecked(kFaceCamera);
        record.textureName = enName();
    }
    else
    {
        record.textureName = primitive;
        record.faceCamera = false;
        record.modelName = enName();
    }
    const std::string mode = listText(kRenderModeList);
    // Set before the search, so a text that matches no mode stores 0, while "Velocity Stretched"
    // stores 3.
    record.renderMode = 0;
    for (std::size_t i = 0; i < kRenderModes.size(); ++i)
    {
        if (strcasecmp(kRenderModes[i], mode.c_str()) == 0)
        {
            record.renderMode = static_cast<std::int32_t>(i);
            break;
        }
    }
    record.visualType = enName(listText(kVisualTypeList).c_str());
}
