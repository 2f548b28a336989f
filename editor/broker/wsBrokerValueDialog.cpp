/*
 * Edits one broker value held in entry, through a dialog whose value controls depend on the chosen
 * type. Opening copies entry into the controls, and each new type choice rebuilds the value part
 * from entry. OK copies the controls back and sets accepted, which is how the caller learns that
 * the result counts. XmlData values take a detour: the parameter set is turned into XML and then
 * into a temporary broker list, a second dialog edits that list, and its closing message brings
 * the result back into the set. While that second dialog is open, the main controls are disabled.
 */
#include "editor/broker/wsBrokerValueDialog.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/broker/enXmlDataList.h"
#include "core/xml/enXmlElement.h"
#include "editor/broker/wsBrokerDialogResources.h"
#include "framework/entities/enMarkerManager.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"

#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

namespace
{

using namespace wsBrokerDialogResources;

// The type box's texts; the index is the broker's type number.
constexpr std::array<const char*, 12> kTypeTexts{
    "Bool",    "Float",   "Int",     "Matrix",           "String",           "Vector4",
    "Vector3", "Vector2", "Marker List Name", "String List Name", "XmlData", "XmlFilename",
};
// A row number in the type box is used directly as a type number, so every number below kEmpty
// needs a text. The check covers only the count: the order of the texts must be kept by hand.
static_assert(kTypeTexts.size() == enXmlData::kEmpty);

constexpr int kFieldX = 16;
constexpr int kFieldWidth = 312;
constexpr int kNameY = 16;
constexpr int kNameHeight = 16;
constexpr int kSaveFileY = 48;
constexpr int kTypeY = 80;
constexpr int kValueX = 16;
constexpr int kValueY = 120;
constexpr int kListRows = 8; // the dropped list of the type, marker and class boxes

// Value controls, in dialog base units.
constexpr int kNumberWidth = 9;
constexpr int kTextWidth = 38;
constexpr int kCheckWidth = 40;
// A step is one unit wider than kNumberWidth, which leaves a gap between edits. With a horizontal
// unit of 8, four matrix columns end at 16 + 3 * 80 + 72 = 328, the right edge of the other
// fields.
constexpr int kMatrixStep = 10;
constexpr int kVector4Step = 10;
constexpr int kVectorStep = 11;
constexpr const char* kDefaultText = "Default String";
constexpr const char* kDefaultComponent = "1.00000";

// Sizes (of the client area: the dialog's own window on the display) and
// button places, in pixels: with a matrix shown, and with any other type.
struct Layout
{
    int width, height;
    int buttonsY;
    int saveWithGameY;
};
// The vertical figures are each 80 more than in kPlainLayout, which makes room for the matrix rows
// below the first. A change to one figure usually needs the same change to the others of its
// layout.
constexpr Layout kMatrixLayout{350, 364, 304, 240};
constexpr Layout kPlainLayout{350, 284, 224, 160};
constexpr int kOkX = 16;
constexpr int kCancelX = 110;
constexpr int kEditXmlX = 242;
constexpr int kSaveWithGameX = 16;
constexpr int kSubFlagX = 64;
constexpr int kFlagStep = 16;

constexpr std::uint32_t kChild = win32::style::child | win32::style::visible;
constexpr std::uint32_t kEditStyle = kChild | win32::style::border | win32::editStyle::autoHScroll;

// The format must take exactly one double. The longest text a float gives with "%f" is 47
// characters (sign, 39 digits, point, 6 decimals), so 64 is enough; anything longer would be cut,
// not overrun.
std::string formatted(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The components of a vector or matrix type, in the order the edits show them.
struct Components
{
    std::array<float, 16> values{};
    // The number of leading slots in use, and so the number of edits built and read. It stays 0
    // for a type that has no components.
    int count = 0;

    // The entry's own value when it is of the type, else the type's default.
    Components(const enXmlData& entry, int type)
    {
        // The typed getters below are called only when the entry holds that very type; otherwise
        // the identity matrix or a vector of ones stands in.
        const bool own = entry.getType() == type;
        switch (type)
        {
        case enXmlData::kMatrix:
        {
            const geF44m& m = own ? entry.getMatrix() : geF44m::identity;
            // Rows are laid one after another: m[2][1] goes to slot 9, and buildValueControls gets
            // row 9 / 4 = 2 and column 9 % 4 = 1 back from it.
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    values[static_cast<std::size_t>(row * 4 + column)] = m.m[row][column];
            count = 16;
            break;
        }
        case enXmlData::kVector4:
        {
            const geF4v v = own ? entry.getVector4() : geF4v{1.0f, 1.0f, 1.0f, 1.0f};
            values = {v.x, v.y, v.z, v.w};
            count = 4;
            break;
        }
        case enXmlData::kVector3:
        {
            const geF3v v = own ? entry.getVector3() : geF3v{1.0f, 1.0f, 1.0f};
            values = {v.x, v.y, v.z};
            count = 3;
            break;
        }
        case enXmlData::kVector2:
        {
            const geF2v v = own ? entry.getVector2() : geF2v{1.0f, 1.0f};
            values = {v.x, v.y};
            count = 2;
            break;
        }
        default:
            break;
        }
    }

    // The reverse of the constructor. The type must be the one the object was built with, since
    // the slots do not record which type they belong to.
    void storeInto(enXmlData& entry, int type) const
    {
        switch (type)
        {
        case enXmlData::kMatrix:
        {
            geF44m m;
            for (int row = 0; row < 4; ++row)
                for (int column = 0; column < 4; ++column)
                    m.m[row][column] = values[static_cast<std::size_t>(row * 4 + column)];
            entry.setMatrix(m);
            break;
        }
        case enXmlData::kVector4:
            entry.setVector4({values[0], values[1], values[2], values[3]});
            break;
        case enXmlData::kVector3:
            entry.setVector3({values[0], values[1], values[2]});
            break;
        case enXmlData::kVector2:
            entry.setVector2({values[0], values[1]});
            break;
        default:
            break;
        }
    }
};

// Takes at most max characters. The buffer has one more place for the terminator and starts
// zeroed, so a window that delivers nothing gives an empty string.
std::string textOf(const wsWindow& window, int max)
{
    std::vector<char> text(static_cast<std::size_t>(max) + 1);
    window.getText(text.data(), max + 1);
    return text.data();
}

} // namespace

wsBrokerValueDialog::wsBrokerValueDialog(enBroker& broker) : m_broker(broker)
{
    parameters.setUp();
}

wsBrokerValueDialog::~wsBrokerValueDialog() = default;

void wsBrokerValueDialog::run()
{
    wsBrokerDialogResources::registerAll();
    // Cleared before the dialog is created, so that a dialog that fails to open counts as not
    // accepted.
    accepted = false;
    dialog.create(this, nullptr, kEditBrokerValue, true, nullptr);
}

// Both building and reading the value controls go by this number, so they agree on what the
// controls mean. Without a selection it falls back to Bool.
int wsBrokerValueDialog::shownType() const
{
    int index = 0;
    return typeBox.getSelection(index) ? index : enXmlData::kBool;
}

void wsBrokerValueDialog::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                        win32::LParam)
{
    // This and the flag rule below run on every message, before it is handled. Unticking the game
    // flag while one of the other two is set is therefore undone at once, and a press of OK passes
    // the rule before readControls reads the boxes.
    enableControls();
    // What is saved with the player state or the options is always saved.
    if (dialog.isChecked(kSaveWithPlayerState) || dialog.isChecked(kSaveWithOptions))
        dialog.setCheck(kSaveWithGame, true);

    switch (message)
    {
    case win32::message::initDialog:
        initialise();
        return;
    case wsEditParametersDialog::kNotifyCancel:
        parametersEnded(false);
        return;
    case wsEditParametersDialog::kNotifyOk:
        parametersEnded(true);
        return;
    case win32::message::command:
        break;
    default:
        return;
    }
    // A command message carries the notification code in the high word of wParam and the control's
    // id in the low word.
    const unsigned code = static_cast<unsigned>(wParam >> 16);
    switch (wParam & 0xFFFF)
    {
    case kTypeBoxId:
        // Only a new choice rebuilds the value: dropping the list must not reset what was typed.
        if (code == win32::commandCode::comboSelectionChanged)
            buildValueControls();
        break;
    case kSaveFileBoxId:
        saveFileBox.onCommand(code);
        break;
    case kEditXml:
        editParameters();
        break;
    case kOk:
        // The controls must be read while the dialog still exists; this call also sets accepted.
        readControls();
        dialog.endDialog(0);
        break;
    case kCancel:
        // Cancel does not put entry back, and the parameter editing may already have changed it.
        // Only accepted tells the caller whether to use entry.
        accepted = false;
        dialog.endDialog(0);
        break;
    default:
        break;
    }
}

// Turns the main controls off while the second dialog edits the parameters, so that the class
// cannot change under it. The value edits and the marker box are not in the list: with XmlData
// chosen there are no edits and the marker box is hidden.
void wsBrokerValueDialog::enableControls()
{
    const bool on = !editingParameters;
    // The casts give the differently typed members one pointer type, without which the braced list
    // could not be deduced.
    for (const wsWindow* window : {static_cast<const wsWindow*>(&nameEdit), static_cast<const wsWindow*>(&typeBox),
                                   static_cast<const wsWindow*>(&classBox), static_cast<const wsWindow*>(&saveFileBox)})
        win32::enableWindow(window->handle(), on);
    for (int id : {kEditXml, kSaveWithGame, kSaveWithPlayerState, kSaveWithOptions, kOk, kCancel})
        dialog.enable(id, on);
}

// The order matters: the base units are needed to size the value controls, and buildValueControls
// comes last because it reads the type box and shows or hides the marker and class boxes.
void wsBrokerValueDialog::initialise()
{
    const win32::Point pointer = win32::getCursorPos();
    dialog.setPosition(pointer.x, pointer.y);
    const win32::LParam units = win32::getDialogBaseUnits();
    m_h = static_cast<int>(units & 0xFFFF);
    // The division comes first and drops the remainder: a vertical base unit of 16 gives 6 * 4 =
    // 24 pixels per row, and 18 gives 24 as well.
    m_v = 6 * (static_cast<int>((units >> 16) & 0xFFFF) / 4);

    const char* name = entry.getName().getText();
    nameEdit.createOfClass(&dialog, kNameEditId, kEditStyle, enArea2d(kFieldX, kNameY, kFieldWidth, kNameHeight),
                           name ? name : "", win32::controlClass::edit);
    if (saveFileBox.create(&dialog, kSaveFileBoxId, kFieldX, kSaveFileY, kFieldWidth))
    {
        saveFileBox.fill(m_broker);
        saveFileBox.select(entry.getSaveFile());
        saveFileBox.show();
    }
    fillTypeBox();
    fillMarkerListBox();
    fillClassBox();
    dialog.setCheck(kSaveWithGame, entry.getFlag(enXmlData::kSaveFlag));
    dialog.setCheck(kSaveWithPlayerState, entry.getFlag(enXmlData::kPlayerStateFlag));
    dialog.setCheck(kSaveWithOptions, entry.getFlag(enXmlData::kOptionsFlag));
    accepted = false;
    buildValueControls();
}

void wsBrokerValueDialog::fillTypeBox()
{
    constexpr std::uint32_t style = win32::style::child | win32::style::vScroll | win32::comboStyle::dropDownList;
    if (!typeBox.create(&dialog, style, kTypeBoxId))
        return;
    // The height given to a drop-down box includes its dropped list, hence the rows added to the
    // field's own height.
    typeBox.moveResize(kFieldX, kTypeY, kFieldWidth,
                       win32::controlMetrics::comboFieldHeight + kListRows * win32::controlMetrics::rowHeight);
    for (const char* text : kTypeTexts)
        typeBox.addString(text);
    const int type = entry.getType();
    // An empty entry has the type kEmpty, one past the last text, and is shown as Bool. Its type
    // still differs from the shown one, so the value controls start from the default.
    typeBox.setSelection(type >= 0 && type < enXmlData::kEmpty ? type : enXmlData::kBool);
    typeBox.show();
}

// The box is created without the visible style and shares its place with the class box;
// buildValueControls shows the one that fits the type. If no list matches the entry, the first row
// is selected.
void wsBrokerValueDialog::fillMarkerListBox()
{
    constexpr std::uint32_t style = win32::style::child | win32::style::vScroll | win32::comboStyle::dropDownList;
    if (!markerListBox.create(&dialog, style, kMarkerListBoxId))
        return;
    markerListBox.moveResize(kFieldX, kValueY, kFieldWidth,
                             win32::controlMetrics::comboFieldHeight + kListRows * win32::controlMetrics::rowHeight);
    const enMarkerManager& markers = enMarkerManager::instance();
    int selected = 0;
    for (int id = 0; id < markers.getListSlotCount(); ++id)
    {
        const enName name = enName::fromId(id);
        const char* text = name.getText();
        // Slots without a list or a name get no row, so rows and ids drift apart: with slot 1
        // empty, the list of slot 2 lands in row 1. That is why the index from addString is
        // remembered instead of the id.
        if (markers.getList(name) == nullptr || text == nullptr)
            continue;
        const int index = markerListBox.addString(text);
        if (entry.getType() == enXmlData::kMarkerListName && name == entry.getMarkerListName())
            selected = index;
    }
    markerListBox.setSelection(selected);
}

void wsBrokerValueDialog::fillClassBox()
{
    constexpr std::uint32_t style = win32::style::child | win32::style::vScroll | win32::comboStyle::dropDownList;
    if (!classBox.create(&dialog, style, kClassBoxId))
        return;
    classBox.moveResize(kFieldX, kValueY, kFieldWidth,
                        win32::controlMetrics::comboFieldHeight + kListRows * win32::controlMetrics::rowHeight);
    const enXmlDataList& classes = enXmlDataList::instance();
    const enParams* own = entry.getXmlData();
    int selected = 0;
    for (int i = 0; i < classes.getCount(); ++i)
    {
        const char* text = classes.get(i).getClassName().getText();
        const int index = classBox.addString(text ? text : "");
        // An entry without a parameter set, or with one of an unregistered class, leaves the first
        // class selected.
        if (own && own->getClassName() == classes.get(i).getClassName())
            selected = index;
    }
    classBox.setSelection(selected);
}

// The index is both the slot in valueControls and the control's id, and readValue finds the edit
// again by the same index.
bool wsBrokerValueDialog::makeEdit(int index, int x, int y, int width, const char* text)
{
    return valueControls[static_cast<std::size_t>(index)].createControl(&dialog, index, kEditStyle,
                                                                        enArea2d(x, y, width, m_v), text,
                                                                        win32::controlClass::edit);
}

// The values shown come from entry, not from the controls being replaced. If entry holds the float
// 2.5 and the user types 3, picks Int and then Float again, the edit shows 2.50000.
void wsBrokerValueDialog::buildValueControls()
{
    // All slots are emptied first, because the new type reuses them from 0 and may need fewer than
    // the old one.
    for (wsWindow& control : valueControls)
        control.destroy();
    const int type = shownType();
    const bool own = entry.getType() == type;
    dialog.show(kEditXml, type == enXmlData::kXmlData);
    win32::showWindow(markerListBox.handle(), type == enXmlData::kMarkerListName);
    win32::showWindow(classBox.handle(), type == enXmlData::kXmlData);

    switch (type)
    {
    case enXmlData::kBool:
        valueControls[0].createControl(&dialog, 0, kChild | win32::buttonStyle::autoCheckBox,
                                       enArea2d(kValueX, kValueY, kCheckWidth * m_h, m_v), "True/False",
                                       win32::controlClass::button);
        valueControls[0].setCheck(own ? entry.getBool() : true);
        break;
    case enXmlData::kFloat:
        makeEdit(0, kValueX, kValueY, kNumberWidth * m_h,
                 formatted("%.5f", own ? static_cast<double>(entry.getFloat()) : 1.0).c_str());
        break;
    case enXmlData::kInt:
        makeEdit(0, kValueX, kValueY, kNumberWidth * m_h, std::to_string(own ? entry.getInt() : 1).c_str());
        break;
    case enXmlData::kString:
    case enXmlData::kXmlFilename:
    {
        const char* text = nullptr;
        if (own)
            text = (type == enXmlData::kString ? entry.getString() : entry.getXmlFilename()).getText();
        // An entry's own string with no text shows as an empty edit; the default text appears only
        // when the entry is of another type.
        makeEdit(0, kValueX, kValueY, kTextWidth * m_h, own ? (text ? text : "") : kDefaultText);
        break;
    }
    case enXmlData::kMatrix:
    case enXmlData::kVector4:
    case enXmlData::kVector3:
    case enXmlData::kVector2:
    {
        const Components components(entry, type);
        const int step = type == enXmlData::kMatrix ? kMatrixStep : (type == enXmlData::kVector4 ? kVector4Step : kVectorStep);
        for (int i = 0; i < components.count; ++i)
        {
            const int column = type == enXmlData::kMatrix ? i % 4 : i;
            const int row = type == enXmlData::kMatrix ? i / 4 : 0;
            const double value = components.values[static_cast<std::size_t>(i)];
            std::string text;
            // A new matrix needs its components' own texts, since the identity holds zeros and
            // ones. The vectors' defaults are all 1, so one fixed text serves them.
            if (type == enXmlData::kMatrix)
                text = formatted("%.5f", value);
            else
                text = own ? formatted("%f", value) : kDefaultComponent;
            // With units of 8 and 24 pixels, matrix component 9 (row 2, column 1) lands at x = 16
            // + 80 = 96 and y = 120 + 48 = 168.
            makeEdit(i, kValueX + column * step * m_h, kValueY + row * m_v, kNumberWidth * m_h, text.c_str());
        }
        break;
    }
    default: // Marker List Name and XmlData show their boxes; String List Name shows nothing.
        break;
    }
    placeButtons(type == enXmlData::kMatrix);
}

// Runs after every rebuild, because a switch to or from a matrix changes the dialog's height. In
// the plain layout the three flags stand at 160, 176 and 192, the last two indented.
void wsBrokerValueDialog::placeButtons(bool matrix)
{
    const Layout& layout = matrix ? kMatrixLayout : kPlainLayout;
    dialog.setClientSize(layout.width, layout.height);
    dialog.moveItem(kOk, kOkX, layout.buttonsY);
    dialog.moveItem(kCancel, kCancelX, layout.buttonsY);
    dialog.moveItem(kEditXml, kEditXmlX, layout.buttonsY);
    dialog.moveItem(kSaveWithGame, kSaveWithGameX, layout.saveWithGameY);
    dialog.moveItem(kSaveWithPlayerState, kSubFlagX, layout.saveWithGameY + kFlagStep);
    dialog.moveItem(kSaveWithOptions, kSubFlagX, layout.saveWithGameY + 2 * kFlagStep);
}

// Gives an empty string both when nothing is selected and when the row's text cannot be fetched.
std::string wsBrokerValueDialog::selectedText(const wsUIComboBox& box) const
{
    int index = 0;
    if (!box.getSelection(index))
        return {};
    char text[kMaxText + 1];
    return box.getItemText(index, text, sizeof text) ? std::string(text) : std::string();
}

void wsBrokerValueDialog::readControls()
{
    entry.setName(enName(textOf(nameEdit, kMaxText).c_str()));
    readValue(shownType());
    entry.setFlag(enXmlData::kSaveFlag, dialog.isChecked(kSaveWithGame));
    entry.setFlag(enXmlData::kPlayerStateFlag, dialog.isChecked(kSaveWithPlayerState));
    entry.setFlag(enXmlData::kOptionsFlag, dialog.isChecked(kSaveWithOptions));
    const std::string saveFile = saveFileBox.text();
    if (saveFile.empty())
    {
        entry.setSaveFile(enXmlData::noSaveFile());
    }
    else
    {
        // Only a name: it becomes a file when the game files are saved.
        entry.setSaveFile(enName(saveFile.c_str()));
        // This goes into the broker itself, unlike the rest of this method, which changes only
        // entry.
        m_broker.addSaveFile(entry.getSaveFile());
    }
    accepted = true;
}

void wsBrokerValueDialog::readValue(int type)
{
    // Must be worked out before any setter below runs, since it compares against the type entry
    // had when the controls were built.
    const bool own = entry.getType() == type;
    wsWindow& first = valueControls[0];
    switch (type)
    {
    case enXmlData::kBool:
        entry.setBool(first.isChecked());
        break;
    case enXmlData::kFloat:
    {
        // A text that is no number keeps what was shown before it: the value, or the default.
        float value = own ? entry.getFloat() : 1.0f;
        first.getFloat(value);
        entry.setFloat(value);
        break;
    }
    case enXmlData::kInt:
    {
        std::int32_t value = own ? entry.getInt() : 1;
        first.getInt(value);
        entry.setInt(value);
        break;
    }
    case enXmlData::kString:
        entry.setString(enName(textOf(first, kMaxText).c_str()));
        break;
    case enXmlData::kXmlFilename:
        entry.setXmlFilename(enName(textOf(first, kMaxText).c_str()));
        break;
    case enXmlData::kMatrix:
    case enXmlData::kVector4:
    case enXmlData::kVector3:
    case enXmlData::kVector2:
    {
        Components components(entry, type);
        // Each component starts from the value shown and is replaced only by an edit that holds a
        // number. With an own vector of 1, 2, 3 and a word typed in the second edit, the second
        // component stays 2.
        for (int i = 0; i < components.count; ++i)
            valueControls[static_cast<std::size_t>(i)].getFloat(components.values[static_cast<std::size_t>(i)]);
        components.storeInto(entry, type);
        break;
    }
    case enXmlData::kMarkerListName:
        entry.setMarkerListName(enName(selectedText(markerListBox).c_str()));
        break;
    case enXmlData::kXmlData:
        readParameterSet();
        break;
    case enXmlData::kStringList:
        // The list is not shown, so it stays as it came; another type becomes an empty list.
        if (!own)
            entry.setStringList({});
        break;
    default:
        break;
    }
}

// Makes the entry's set one of the class shown in the box. A set already of that class, compared
// without regard to case, is kept as it is; this matters on OK, where a fresh set would throw away
// parameters edited just before.
void wsBrokerValueDialog::readParameterSet()
{
    const std::string shown = selectedText(classBox);
    const enParams* own = entry.getXmlData();
    const char* ownClass = own ? own->getClassName().getText() : nullptr;
    if (ownClass && strcasecmp(ownClass, shown.c_str()) == 0)
        return;
    // Without a registered class there is nothing to make: the value stays as it was.
    if (const enParams* prototype = enXmlDataList::instance().find(enName(shown.c_str())))
        entry.setXmlData(prototype->create());
}

void wsBrokerValueDialog::editParameters()
{
    // Comes first so that the set edited is of the class now shown, not of the one entry came
    // with. Entry can thus change here, before OK is pressed.
    readParameterSet();
    enParams* set = entry.getXmlData();
    if (!set)
        return;
    std::unique_ptr<enXmlElement> element = set->writeParams();
    if (!element)
        return;
    // The set is passed through XML to become a broker list, so the second dialog can treat its
    // parameters as broker values. The tag is replaced before the broker's reader gets the
    // element.
    element->setTag(enName("Broker"));
    std::unique_ptr<enBroker> list = brokerReadXml(*element, enName(kParametersSaveFile), false);
    element.reset();
    if (!list)
        return;
    // The member keeps the list alive for the second dialog, which gets only a plain pointer, and
    // for parametersEnded, which reads the edited values from it.
    parameterList = std::move(list);
    parameters.setValues(parameterList.get(), dialog.handle());
    // Set before the second dialog runs, because enableControls goes by this flag.
    editingParameters = true;
    enableControls();
    parameters.run();
}

// The way back from editParameters: the edited list is written as XML and read into the entry's
// existing set. On cancel the list is only cleared and the set keeps its values. Either way the
// main controls come back on, even if there is no list.
void wsBrokerValueDialog::parametersEnded(bool confirmed)
{
    if (confirmed && parameterList)
    {
        std::unique_ptr<enXmlElement> element = brokerWriteXml(*parameterList, enName(kIgnoredSaveFile), kSaveFilterAll);
        if (enParams* set = entry.getXmlData(); set && element)
            set->readParams(element.get());
    }
    else if (parameterList)
    {
        parameterList->clear();
    }
    // The flag must fall before enableControls is called, or the controls would stay off.
    editingParameters = false;
    enableControls();
    dialog.invalidate(true);
}
