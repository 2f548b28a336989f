/*
 * Shows the values of an enBroker as rows of controls in a scrollable pane inside a modal dialog,
 * and writes the edited fields back on OK. run() opens the dialog, initDialog then creates the
 * controls and lays them out, and end() handles OK, Cancel and closing. Creating, laying out and
 * reading back each walk the broker through forEachShown, which numbers the controls afresh every
 * time. The broker's entries and their types must therefore stay the same while the dialog is
 * open, or a field would be read into the wrong value.
 */
#include "editor/dialogs/wsEditParametersDialog.h"

#include "core/broker/enBroker.h"
#include "core/broker/enXmlData.h"
#include "editor/controls/wsScrollSteps.h"
#include "editor/dialogs/wsEditorDialogResources.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace
{

constexpr const char* kEditParametersDialogTitle = "Edit Parameters";
constexpr int kDialogWidth = 566;
constexpr int kDialogHeight = 364;
constexpr int kEditParametersDialogOkX = 16;
constexpr int kEditParametersDialogCancelX = 110;
constexpr int kButtonsY = 312;
constexpr int kContentMargin = 16; // below the last row

// Columns and sizes in dialog units (h across, v down).
constexpr int kLabelWidth = 20;
// One unit past the label column, which is 20 wide. Further edits follow every 11 units and are 9
// wide, which leaves a gap of 2.
constexpr int kEditParametersDialogFieldX = 21;
constexpr int kFieldStep = 11;
constexpr int kEditParametersDialogNumberWidth = 9;
constexpr int kStringWidth = 38;
constexpr int kEditParametersDialogCheckWidth = 20;
constexpr int kRowHeight = 8;
constexpr int kFieldHeight = 6;
constexpr int kBoolAdvance = 6;
constexpr int kRowAdvance = 8;
constexpr int kMatrixRows = 4;
constexpr int kContentUnits = 40;

constexpr std::uint32_t kShown = win32::style::child | win32::style::visible;
constexpr std::uint32_t kEditParametersDialogEditStyle = kShown | win32::style::border | win32::editStyle::autoHScroll;

// How many edits follow the label of a value; -1 for a Bool's single check box; 0 for no row.
int editsOf(std::int32_t type)
{
    switch (type)
    {
    case enXmlData::kBool:
        return -1;
    case enXmlData::kFloat:
    case enXmlData::kInt:
    case enXmlData::kString:
        return 1;
    case enXmlData::kVector2:
        return 2;
    case enXmlData::kVector3:
        return 3;
    case enXmlData::kVector4:
        return 4;
    case enXmlData::kMatrix:
        return 16;
    default:
        return 0;
    }
}

// Counts the label as well: a Bool takes 1 control, a Float 2, a Vector3 4 and a Matrix 17.
int controlsOf(std::int32_t type)
{
    const int edits = editsOf(type);
    return edits < 0 ? 1 : (edits == 0 ? 0 : edits + 1);
}

// readBack parses this text again, so five decimals are what a value keeps after OK: 0.1234567 is
// shown as 0.12346. The largest float needs 39 digits, a sign, the point and five decimals, 46
// characters in all, which fits the buffer.
std::string number(float value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.5f", static_cast<double>(value));
    return text;
}

// The components of a vector or matrix value, copied out to be shown or edited
// and stored back with the setter of the value's own type.
struct EditParametersDialogComponents
{
    // The pointers returned by of() lead into these members, so they are good only while this
    // object lives and is not moved elsewhere.
    geF4v v4;
    geF3v v3;
    geF2v v2;
    geF44m m;

    // In the order their edits show them; empty for other types.
    std::vector<float*> of(const enXmlData& value)
    {
        switch (value.getType())
        {
        case enXmlData::kVector4:
            v4 = value.getVector4();
            return {&v4.x, &v4.y, &v4.z, &v4.w};
        case enXmlData::kVector3:
            v3 = value.getVector3();
            return {&v3.x, &v3.y, &v3.z};
        case enXmlData::kVector2:
            v2 = value.getVector2();
            return {&v2.x, &v2.y};
        case enXmlData::kMatrix:
        {
            // Cells are listed row by row, so row 1, column 2 is entry 6 and belongs to the
            // seventh edit after the label.
            m = value.getMatrix();
            std::vector<float*> out;
            for (auto& row : m.m)
                for (float& cell : row)
                    out.push_back(&cell);
            return out;
        }
        default:
            return {};
        }
    }

    // Expects the value that of() was called with: only the member for that value's type has been
    // filled.
    void storeInto(enXmlData& value) const
    {
        switch (value.getType())
        {
        case enXmlData::kVector4:
            value.setVector4(v4);
            break;
        case enXmlData::kVector3:
            value.setVector3(v3);
            break;
        case enXmlData::kVector2:
            value.setVector2(v2);
            break;
        case enXmlData::kMatrix:
            value.setMatrix(m);
            break;
        default:
            break;
        }
    }
};

} // namespace

// The pane is a child of the dialog and goes first. It has no handle if it was never created or if
// end() has already destroyed it.
wsEditParametersDialog::~wsEditParametersDialog()
{
    if (m_pane && m_pane->handle() != win32::WindowHandle::None)
        m_pane->destroy();
    if (m_dialog)
        m_dialog->endDialog(0);
}

// Makes the window objects for every possible control in advance; their native controls come
// later, in createRow. run() calls this itself when it has not been done yet.
void wsEditParametersDialog::setUp()
{
    m_pane = std::make_unique<wsWindow>();
    m_dialog = std::make_unique<wsUIDialog>();
    for (auto& control : m_controls)
        control = std::make_unique<wsWindow>();
    m_horizontalPosition = m_verticalPosition = m_lastHorizontal = m_lastVertical = 0;
    m_controlsCreated = false;
    m_setUp = true;
}

// Only the pointer is kept, so the broker must outlive the dialog's use of it. A null broker gives
// a dialog without rows, and a notify handle of None means that end() tells nobody.
void wsEditParametersDialog::setValues(enBroker* values, win32::WindowHandle notify)
{
    m_values = values;
    m_notify = notify;
}

bool wsEditParametersDialog::run()
{
    if (!m_setUp)
        setUp();
    wsEditorDialogResources::registerAll();
    // Has to be false before the window exists, so that size messages arriving during creation are
    // ignored. The scroll positions return to 0 because the new controls start out unscrolled.
    m_controlsCreated = false;
    m_horizontalPosition = m_verticalPosition = m_lastHorizontal = m_lastVertical = 0;
    return m_dialog->create(this, nullptr, wsEditorDialogResources::kEditParameters, true, nullptr);
}

// Null for an index out of range and also before setUp. Afterwards an index without a row still
// gives a window object, one with no native control behind it.
const wsWindow* wsEditParametersDialog::control(int index) const
{
    return index >= 0 && index < kMaxControls ? m_controls[static_cast<std::size_t>(index)].get() : nullptr;
}

// Calls visit for each value that gets a row, with the index of its first control; the rest of its
// controls follow directly. When it returns, m_controlCount is the number of controls in use.
void wsEditParametersDialog::forEachShown(const Visit& visit)
{
    m_controlCount = 0;
    if (m_values == nullptr)
        return;
    const int ids = m_values->getEntryCount();
    for (int id = 0; id < ids; ++id)
    {
        const enXmlData* found = m_values->findEntry(id);
        if (found == nullptr)
            continue;
        const int needed = controlsOf(found->getType());
        // A value that does not fit is passed over without ending the walk: with 10 controls left,
        // a Matrix needing 17 gets no row, but a Float after it, needing 2, still does.
        if (needed == 0 || m_controlCount + needed > kMaxControls)
            continue;
        enXmlData& value = *m_values->getEntry(enName::fromId(id));
        visit(value, m_controlCount);
        m_controlCount += needed;
    }
}

// The base units hold the width of a character in the low word and its height in the high word.
// One unit across is a full width and one down is a quarter of the height, so a base of 8 by 16
// gives m_h = 8 and m_v = 4.
void wsEditParametersDialog::takeUnits()
{
    const win32::LParam units = win32::getDialogBaseUnits();
    m_h = static_cast<int>(units & 0xFFFF);
    m_v = static_cast<int>((units >> 16) & 0xFFFF) / 4;
}

// The order of controls made here is the one layOut and readBack count on: a label at first and
// the edits from first + 1, or a lone check box at first.
void wsEditParametersDialog::createRow(enXmlData& value, int first)
{
    const char* nameText = value.getName().getText();
    const std::string name = nameText ? nameText : "";
    // Controls are created with whatever area m_place happens to hold; layOut gives them their
    // real places afterwards.
    const auto make = [&](int offset, std::uint32_t style, const std::string& text, const char* className) {
        const int index = first + offset;
        m_controls[static_cast<std::size_t>(index)]->createControl(m_pane.get(), index, style, m_place, text.c_str(),
                                                                   className);
    };
    const std::int32_t type = value.getType();
    // The check box carries the name as its own caption, so a Bool needs no label.
    if (type == enXmlData::kBool)
    {
        make(0, kShown | win32::buttonStyle::autoCheckBox, name, win32::controlClass::button);
        m_controls[static_cast<std::size_t>(first)]->setCheck(value.getBool());
        return;
    }
    make(0, kShown | win32::staticStyle::right, name, win32::controlClass::staticText);
    switch (type)
    {
    case enXmlData::kFloat:
        make(1, kEditParametersDialogEditStyle, number(value.getFloat()), win32::controlClass::edit);
        return;
    case enXmlData::kInt:
        make(1, kEditParametersDialogEditStyle, std::to_string(value.getInt()), win32::controlClass::edit);
        return;
    case enXmlData::kString:
    {
        // Id 0 stands for no string and is shown as an empty field.
        const char* text = value.getString().getId() == 0 ? "" : value.getString().getText();
        make(1, kEditParametersDialogEditStyle, text ? text : "", win32::controlClass::edit);
        return;
    }
    default:
    {
        // Serves only to show the numbers here, so nothing is stored back.
        EditParametersDialogComponents components;
        const std::vector<float*> parts = components.of(value);
        for (std::size_t k = 0; k < parts.size(); ++k)
            make(static_cast<int>(k) + 1, kEditParametersDialogEditStyle, number(*parts[k]), win32::controlClass::edit);
        return;
    }
    }
}

void wsEditParametersDialog::createControls()
{
    forEachShown([this](enXmlData& value, int first) { createRow(value, first); });
    // Set once all rows exist, since layOut and the size message do nothing without it.
    m_controlsCreated = true;
}

// Walks the rows with y as the running top edge in pixels, then records the content size that
// scrolling works with. The places are absolute and assume an unscrolled pane, so the scroll
// positions must be 0 when this is called.
void wsEditParametersDialog::layOut()
{
    if (!m_controlsCreated)
        return;
    takeUnits();
    int y = 0;
    forEachShown([&](enXmlData& value, int first) {
        const auto at = [&](int index, int x, int top, int width, int height) {
            m_controls[static_cast<std::size_t>(index)]->setArea(m_place.set(x, top, width, height));
        };
        const int edits = editsOf(value.getType());
        if (edits < 0)
        {
            at(first, kEditParametersDialogFieldX * m_h, y, kEditParametersDialogCheckWidth * m_h, kRowHeight * m_v);
            y += kBoolAdvance * m_v;
            return;
        }
        at(first, 0, y, kLabelWidth * m_h, kRowHeight * m_v);
        if (value.getType() == enXmlData::kString)
        {
            at(first + 1, kEditParametersDialogFieldX * m_h, y, kStringWidth * m_h, kFieldHeight * m_v);
            y += kRowAdvance * m_v;
            return;
        }
        // Vectors put all their edits on one line, and a Matrix breaks after every fourth.
        const int perRow = edits == 16 ? kMatrixRows : edits;
        for (int k = 0; k < edits; ++k)
        {
            const int row = k / perRow;
            const int column = k % perRow;
            // With m_h = 8 and m_v = 4, edit 6 of a Matrix is in row 1, column 2, and lands at x =
            // (21 + 2 * 11) * 8 = 344 and 1 * 8 * 4 = 32 below the top of its value.
            at(first + 1 + k, (kEditParametersDialogFieldX + column * kFieldStep) * m_h, y + row * kRowAdvance * m_v, kEditParametersDialogNumberWidth * m_h,
               kFieldHeight * m_v);
        }
        // With m_v = 4 a Matrix moves y on by 4 * 8 * 4 = 128 pixels, a Float or a vector by 32.
        y += (edits == 16 ? kMatrixRows : 1) * kRowAdvance * m_v;
    });
    m_contentWidth = kContentUnits * m_h;
    m_contentHeight = y + kContentMargin;
}

// Writes each field straight into the broker's value, so it must run while the edits still exist.
void wsEditParametersDialog::readBack()
{
    forEachShown([this](enXmlData& value, int first) {
        const auto field = [&](int offset) -> wsWindow& { return *m_controls[static_cast<std::size_t>(first + offset)]; };
        switch (value.getType())
        {
        case enXmlData::kBool:
            value.setBool(field(0).isChecked());
            return;
        case enXmlData::kFloat:
        {
            // A field that does not begin with a number keeps the value it had.
            float read = value.getFloat();
            field(1).getFloat(read);
            value.setFloat(read);
            return;
        }
        case enXmlData::kInt:
        {
            std::int32_t read = value.getInt();
            field(1).getInt(read);
            value.setInt(read);
            return;
        }
        case enXmlData::kString:
        {
            char text[kMaxStringLength + 1];
            field(1).getText(text, sizeof text);
            // An emptied field goes through clearString and so never becomes a name made from
            // empty text.
            if (text[0] == '\0')
                value.clearString();
            else
                value.setString(enName(text));
            return;
        }
        default:
        {
            // Loaded with the current numbers first, so each component falls back on its own: if
            // only the second field of a Vector3 holds no number, the other two are still taken.
            EditParametersDialogComponents components;
            const std::vector<float*> parts = components.of(value);
            for (std::size_t k = 0; k < parts.size(); ++k)
                field(static_cast<int>(k) + 1).getFloat(*parts[k]);
            components.storeInto(value);
            return;
        }
        }
    });
}

// The order matters. Fields are read before the pane and its edits are destroyed, and the notify
// window hears of OK only after the broker holds the new values. sendMessage returns once that
// window has handled the message, so the dialog is still open meanwhile. Clearing
// m_controlsCreated makes later size messages harmless to the destroyed controls.
void wsEditParametersDialog::end(bool accepted)
{
    if (accepted)
        readBack();
    if (m_notify != win32::WindowHandle::None)
        win32::sendMessage(m_notify, accepted ? kNotifyOk : kNotifyCancel, 0, 0);
    m_pane->destroy();
    m_controlsCreated = false;
    m_dialog->endDialog(accepted ? win32::idOk : win32::idCancel);
}

void wsEditParametersDialog::scrollHorizontally(int position)
{
    scroll(false, position);
}

void wsEditParametersDialog::scrollVertically(int position)
{
    scroll(true, position);
}

void wsEditParametersDialog::scroll(bool vertical, int position)
{
    // last is the position the controls have really been moved to. current may already hold the
    // new one, because onScroll writes it before calling, so the distance has to be measured from
    // last.
    int& current = vertical ? m_verticalPosition : m_horizontalPosition;
    int& last = vertical ? m_lastVertical : m_lastHorizontal;
    position = std::clamp(position, 0, kScrollMax);
    if (position == last)
    {
        current = position;
        return;
    }
    // Across, the content moves by thousandths of its width, back to the start
    // when the pane shows it whole; down, by thousandths of what is hidden.
    const win32::Size client = m_pane->getClientSize();
    int range = vertical ? m_contentHeight - client.height : m_contentWidth;
    if (!vertical && client.width >= m_contentWidth)
        position = 0;
    // When everything fits there is nothing to scroll, and a range of 0 also makes the shift below
    // 0.
    if (vertical && range <= 0)
    {
        range = 0;
        position = 0;
    }
    current = position;
    const float fraction = static_cast<float>(position) / kScrollMax;
    // Negative when scrolling forward, which moves the controls up or left. With content 700 high
    // in a client area of 300, the range is 400, and going from 0 to 250 shifts by -250 * 0.001 *
    // 400 = -100 pixels.
    const int shift = static_cast<int>((last - position) * 0.001 * range);
    if (vertical)
    {
        m_pane->setVScroll(fraction);
        win32::scrollChildren(m_pane->handle(), 0, shift);
    }
    else
    {
        m_pane->setHScroll(fraction);
        win32::scrollChildren(m_pane->handle(), shift, 0);
    }
    // Updated only after the controls have moved, ready for the next difference.
    last = position;
    m_pane->invalidate(true);
}

// Turns a scroll bar request into a new position. An empty result means that the request asks for
// no move; scroll() limits the others to the allowed range.
void wsEditParametersDialog::onScroll(bool vertical, win32::WParam wParam)
{
    int& position = vertical ? m_verticalPosition : m_horizontalPosition;
    const std::optional<int> moved = wsScrollSteps::apply(position, wParam, vertical);
    if (!moved)
        return;
    position = *moved;
    if (vertical)
        scrollVertically(position);
    else
        scrollHorizontally(position);
}

void wsEditParametersDialog::handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                           win32::LParam)
{
    // The dialog and the pane both send their messages to this object. Opening, commands and
    // closing count only when they come from the dialog; size and scroll messages are taken from
    // either.
    const bool fromDialog = m_dialog && window == m_dialog->handle();
    switch (message)
    {
    case win32::message::initDialog:
        if (!fromDialog)
            return;
        m_dialog->centreOnScreen();
        if (!m_pane->create(this, m_dialog.get(),
                            win32::style::child | win32::style::clipSiblings | win32::style::clipChildren |
                                win32::style::vScroll))
            return; // the dialog shows without rows
        m_pane->setHScroll(0.0f);
        m_pane->setVScroll(0.0f);
        // Must come before layOut, which returns at once while no controls have been created.
        createControls();
        layOut();
        m_dialog->setTitle("%s", kEditParametersDialogTitle);
        // The controls exist by now, so a size message caused by this goes through the size case
        // below and lays them out again.
        m_pane->moveResize(0, 0, kPaneWidth, kPaneHeight);
        m_pane->show();
        m_dialog->resize(kDialogWidth, kDialogHeight);
        m_dialog->moveItem(win32::idOk, kEditParametersDialogOkX, kButtonsY);
        m_dialog->moveItem(win32::idCancel, kEditParametersDialogCancelX, kButtonsY);
        return;
    case win32::message::size:
        if (!m_controlsCreated)
            return;
        // Brings the bars and contents back to the start before layOut puts the controls at their
        // unscrolled places; otherwise the bars would no longer match what the pane shows.
        scrollHorizontally(0);
        scrollVertically(0);
        m_horizontalPosition = m_verticalPosition = m_lastHorizontal = m_lastVertical = 0;
        layOut();
        return;
    case win32::message::command:
        if (!fromDialog)
            return;
        // The low word is the id of the button; other controls' commands are ignored.
        if ((wParam & 0xFFFF) == win32::idOk)
            end(true);
        else if ((wParam & 0xFFFF) == win32::idCancel)
            end(false);
        return;
    case win32::message::systemCommand:
        // Windows uses the lowest four bits of a system command itself, so they are masked off
        // before comparing. Closing the window counts as Cancel.
        if (fromDialog && (wParam & win32::systemCommand::mask) == win32::systemCommand::close)
            end(false);
        return;
    case win32::message::hScroll:
        onScroll(false, wParam);
        return;
    case win32::message::vScroll:
        onScroll(true, wParam);
        return;
    default:
        return;
    }
}
