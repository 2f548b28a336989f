/*
 * Turns menu choices in one window into flow file builds and conversions. Messages enter through
 * handleMessage, which passes command ids on to runCommand. From there a build gathers the name
 * field and either the delta or the speed file, then runs m_sequence while showStage displays its
 * progress. m_speedMatrixLoaded decides both which of those two inputs is on view and which one
 * goes into the request. open makes the window, its controls and its menu in that order;
 * closeWindow undoes this and leaves fresh control objects, so the window can be opened again.
 */
#include "editor/flow/wsFlowBuilderWindow.h"

#include "core/text/enLog.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/shell/wsFileDialog.h"
#include "framework/shell/wsMenuBar.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"

#include <array>
#include <cstdlib>

namespace
{

constexpr const char* kFlowBuilderWindowTitle = "Flow Builder";
constexpr int kFlowBuilderWindowLeft = 130; // the editors open cascaded, each in sight
constexpr int kFlowBuilderWindowTop = 130;
constexpr int kFlowBuilderWindowWidth = 280;
constexpr int kFlowBuilderWindowHeight = 200;

constexpr std::uint32_t kFlowBuilderWindowWindowStyle =
    win32::style::overlappedWindow | win32::style::clipSiblings | win32::style::clipChildren;
// None of the child styles here asks for a visible control: createControls shows those that stay
// on view, and showSpeedMatrix those that take turns.
constexpr std::uint32_t kStaticStyle = win32::style::child;
constexpr std::uint32_t kFlowBuilderWindowEditStyle = win32::style::child | win32::style::border | win32::editStyle::autoHScroll;
constexpr std::uint32_t kDeltaStyle = win32::style::child | win32::style::vScroll | win32::comboStyle::dropDownList;
// Rows of the dropped delta list below its field: as many as the default
// window's client area holds under the list's row; it scrolls to its choice.
constexpr int kDeltaRows = 5;
constexpr int kListFrame = 2; // the dropped list's frame, above and below

// These strings are both what the list shows and what selectedDelta parses. kDefaultDeltaEntry is
// an index into them: 0.1 to 0.9 take 0 to 8, 1.0 is 9, 2.0 is 10 and 3.0 is 11, so an entry added
// or removed before 3.0 shifts the default.
constexpr std::array<const char*, 25> kDeltas{"0.1", "0.2", "0.3", "0.4",  "0.5",  "0.6",  "0.7",  "0.8",  "0.9",
                                              "1.0", "2.0", "3.0", "4.0",  "5.0",  "6.0",  "7.0",  "8.0",  "9.0",
                                              "10.0", "11.0", "12.0", "13.0", "14.0", "15.0", "16.0"};

constexpr const char* kDefaultFlowName = "DefaultFlow";
constexpr const char* kReady = "ready";
constexpr const char* kFailed = "failed";
constexpr int kTextLimit = 4096; // longer than any path the file dialog gives

constexpr const char* kSpeedDialogTitle = "Load SpeedFunction";
constexpr const char* kConvertDialogTitle = "Load FlowFile To Convert";

// Control indices of wsWindow::createControl.
enum ControlIndex
{
    kNameLabelIndex,
    kFlowNameIndex,
    kDeltaLabelIndex,
    kSpeedLabelIndex,
    kSpeedFileIndex,
    kStatusLabelIndex,
    kStatusTextIndex,
};

// The chosen path, or empty when the dialog was cancelled.
std::string chooseFile(const wsWindow& owner, const char* title, const char* description, const char* pattern)
{
    wsFileDialog dialog;
    dialog.setTitle(title);
    dialog.addFilter(description, pattern);
    // Cancelling and an empty file name look the same to callers, which take an empty path as
    // nothing to do.
    return dialog.chooseOpen(&owner) ? std::string(dialog.getFileName()) : std::string();
}

} // namespace

wsFlowBuilderWindow::wsFlowBuilderWindow(enFlowBuildSequence::Save save) : m_sequence(std::move(save))
{
    makeControlObjects();
    m_placement.setDefault(kFlowBuilderWindowLeft, kFlowBuilderWindowTop, kFlowBuilderWindowWidth, kFlowBuilderWindowHeight);
}

wsFlowBuilderWindow::~wsFlowBuilderWindow()
{
    // The window goes while the placement and the control objects that closeWindow uses are still
    // alive.
    closeWindow();
}

// The objects exist from construction on, even with no window behind them, so the accessors give
// no null pointer. Each closing replaces them, so a pointer taken from an accessor must not be
// kept across it.
void wsFlowBuilderWindow::makeControlObjects()
{
    m_statusText = std::make_unique<wsWindow>();
    m_progressBar = std::make_unique<wsUIProgressBar>();
    m_deltaLabel = std::make_unique<wsWindow>();
    m_speedMatrixLabel = std::make_unique<wsWindow>();
    m_speedMatrixFile = std::make_unique<wsWindow>();
    m_flowName = std::make_unique<wsWindow>();
    m_deltaList = std::make_unique<wsUIComboBox>();
    m_nameLabel = std::make_unique<wsWindow>();
    m_statusLabel = std::make_unique<wsWindow>();
}

bool wsFlowBuilderWindow::isOpen() const
{
    return m_window.handle() != win32::WindowHandle::None;
}

bool wsFlowBuilderWindow::open(wsWindow& parent)
{
    // A second open makes no second window: it brings the present one to the front and keeps what
    // was entered.
    if (isOpen())
    {
        win32::setForegroundWindow(m_window.handle());
        return true;
    }
    if (!m_window.create(this, &parent, kFlowBuilderWindowWindowStyle))
        return false;
    m_window.setTitle("%s", kFlowBuilderWindowTitle);
    m_placement.apply(m_window);
    // Some controls may already exist when another fails; closeWindow removes them together with
    // the window, so a failed open leaves the object closed and ready for another try.
    if (!createControls())
    {
        closeWindow();
        return false;
    }
    // createControls leaves both inputs of the middle row hidden; this puts the delta list on
    // view, in step with the cleared flag.
    showSpeedMatrix(false);
    buildMenu();
    m_window.show();
    return true;
}

bool wsFlowBuilderWindow::createControls()
{
    const wsWindow* parent = &m_window;
    // The results are gathered with &=, which does not short-circuit, so each control is attempted
    // even after a failure and one check at the end covers them all.
    bool made = m_nameLabel->createControl(parent, kNameLabelIndex, kStaticStyle, {4, 4, 128, 16}, "Flow File Name",
                                           win32::controlClass::staticText);
    made &= m_flowName->createControl(parent, kFlowNameIndex, kFlowBuilderWindowEditStyle, {128, 4, 128, 16}, kDefaultFlowName,
                                      win32::controlClass::edit);
    made &= m_deltaLabel->createControl(parent, kDeltaLabelIndex, kStaticStyle, {4, 32, 128, 16}, "Delta",
                                        win32::controlClass::staticText);
    made &= m_deltaList->create(parent, kDeltaStyle, kDeltaListId);
    // The list is filled only when it and the controls before it were made. Its height covers the
    // field plus the dropped part, that is five rows and the frame.
    if (made)
    {
        m_deltaList->moveResize(128, 32, 128,
                                win32::controlMetrics::comboFieldHeight + kDeltaRows * win32::controlMetrics::rowHeight +
                                    kListFrame);
        for (const char* delta : kDeltas)
            m_deltaList->addString(delta);
        m_deltaList->setSelection(kDefaultDeltaEntry);
    }
    // This pair sits in the same place as the delta pair, at 4 and 128 across and 32 down, which
    // is why only one pair may be shown at a time.
    made &= m_speedMatrixLabel->createControl(parent, kSpeedLabelIndex, kStaticStyle, {4, 32, 128, 16},
                                              "Speed Matrix", win32::controlClass::staticText);
    made &= m_speedMatrixFile->createControl(parent, kSpeedFileIndex, kStaticStyle | win32::staticStyle::right,
                                             {128, 32, 128, 16}, "", win32::controlClass::staticText);
    made &= m_statusLabel->createControl(parent, kStatusLabelIndex, kStaticStyle, {4, 64, 56, 16}, "Status :",
                                         win32::controlClass::staticText);
    made &= m_statusText->createControl(parent, kStatusTextIndex, kStaticStyle, {60, 64, 128, 16}, kReady,
                                        win32::controlClass::staticText);
    made &= m_progressBar->create(parent);
    if (!made)
        return false;
    m_progressBar->moveResize(4, 86, 256, 16);
    m_progressBar->setFraction(0.0f);
    for (wsWindow* shown : {m_nameLabel.get(), m_flowName.get(), m_statusLabel.get(), m_statusText.get(),
                            static_cast<wsWindow*>(m_progressBar.get())})
        shown->show();
    m_speedFile.clear();
    return true;
}

void wsFlowBuilderWindow::buildMenu()
{
    wsMenuBar menu;
    menu.create(m_window);
    menu.beginPopup("&File", true);
    menu.addItem(kNew, "&New...", false);
    menu.addItem(kOpen, "&Open...", false);
    menu.addSeparator();
    menu.addItem(kSave, "&Save", false);
    menu.addItem(kSaveAs, "Save &As...", false);
    menu.addSeparator();
    menu.addItem(kClose, "&Close", true);
    menu.endPopup();
    menu.beginPopup("&Load", true);
    // Popups nest: this one opens inside Load, and the next endPopup closes it, not Load. Each
    // beginPopup needs its own endPopup, or later items land in the wrong menu.
    menu.beginPopup("&Clear", true);
    menu.addItem(kClearSpeedMatrix, "&Speed Matrix", true);
    menu.endPopup();
    menu.addSeparator();
    menu.addItem(kLoadSpeedMatrix, "&Speed Matrix", true);
    menu.endPopup();
    menu.beginPopup("&Convert", true);
    menu.addItem(kConvert, "&Convert FL to SFL", true);
    menu.endPopup();
    menu.beginPopup("&Build", true);
    menu.addItem(kBuildSimple, "&Simple Game", true);
    menu.addItem(kBuildRace, "&Race Game", true);
    menu.addItem(kBuildRally, "&Rally Game", true);
    menu.endPopup();
    menu.attach();
}

void wsFlowBuilderWindow::close()
{
    closeWindow();
}

void wsFlowBuilderWindow::closeWindow()
{
    if (!isOpen())
        return;
    // The placement has to be read while the window still exists; the next open applies it again.
    m_placement.capture(m_window);
    // The controls go before their parent; the objects are made anew,
    // without windows, for the next opening.
    for (wsWindow* control : {m_nameLabel.get(), m_flowName.get(), m_deltaLabel.get(),
                              static_cast<wsWindow*>(m_deltaList.get()), m_speedMatrixLabel.get(),
                              m_speedMatrixFile.get(), m_statusLabel.get(), m_statusText.get(),
                              static_cast<wsWindow*>(m_progressBar.get())})
        control->destroy();
    m_window.destroy();
    makeControlObjects();
    // The flag and the path are reset together, so the next opening starts from the delta list.
    m_speedMatrixLoaded = false;
    m_speedFile.clear();
}

void wsFlowBuilderWindow::handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                        win32::LParam)
{
    // The low 16 bits of a command's wParam hold the id, and the high ones a notification code,
    // which is dropped. A system command's low four bits belong to Windows, so they are masked off
    // before the comparison; the close box then takes the same path as the Close item.
    if (message == win32::message::paint)
        paintFace(window);
    else if (message == win32::message::command)
        runCommand(static_cast<int>(wParam & 0xFFFF));
    else if (message == win32::message::systemCommand &&
             (wParam & win32::systemCommand::mask) == win32::systemCommand::close)
        runCommand(kClose);
}

// The grey face under the controls, so that what a closed drop-down list
// covered is gone; the controls then paint again on top of it.
void wsFlowBuilderWindow::paintFace(win32::WindowHandle window)
{
    // beginPaint and endPaint stay paired even when there is nothing to fill: beginPaint is what
    // clears the pending update, and without it Windows would keep sending paint messages.
    const win32::PaintInfo paint = win32::beginPaint(window);
    const bool due = paint.context != win32::DeviceContext::None && paint.area.width() > 0;
    if (due)
        win32::fillRect(paint.context, paint.area, win32::Brush::LightGrey);
    win32::endPaint(window);
    if (!due)
        return;
    // Only windows with the child style are asked to repaint; others that getChildren returns are
    // passed over.
    for (win32::WindowHandle child : win32::getChildren(window))
        if (win32::getStyle(child) & win32::style::child)
            win32::invalidate(child, true);
}

void wsFlowBuilderWindow::runCommand(int id)
{
    switch (id)
    {
    case kBuildSimple:
    case kBuildRace:
    case kBuildRally:
        build(id);
        break;
    case kClose:
        closeWindow();
        break;
    case kClearSpeedMatrix:
        showSpeedMatrix(false);
        break;
    case kLoadSpeedMatrix:
        loadSpeedMatrix();
        break;
    case kConvert:
        convertFlowFile();
        break;
    default: // the greyed File items and the delta list's own notices
        break;
    }
}

// Sets the flag that build reads and swaps the middle row to match. Clearing leaves m_speedFile as
// it was, but build ignores the path while the flag is false.
void wsFlowBuilderWindow::showSpeedMatrix(bool shown)
{
    m_speedMatrixLoaded = shown;
    wsWindow* hidden[] = {m_deltaLabel.get(), m_deltaList.get()};
    wsWindow* visible[] = {m_speedMatrixLabel.get(), m_speedMatrixFile.get()};
    // The arrays are written for the loaded case; swapping their contents gives the other one, so
    // the loops below serve both.
    if (!shown)
        std::swap(hidden, visible);
    for (wsWindow* control : hidden)
        control->hide();
    for (wsWindow* control : visible)
        control->show();
}

void wsFlowBuilderWindow::loadSpeedMatrix()
{
    // runCommand is public and can be called with the window closed, when there is no owner for
    // the dialog and no control to update.
    if (!isOpen())
        return;
    const std::string path = chooseFile(m_window, kSpeedDialogTitle, "SF Files", "*.sf");
    if (path.empty())
        return;
    m_speedFile = path;
    // The path goes in as an argument, not as the format, so a percent sign in a file name is
    // shown as it is. The file is not read here; build only hands its path on.
    m_speedMatrixFile->setTitle("%s", path.c_str());
    showSpeedMatrix(true);
}

void wsFlowBuilderWindow::convertFlowFile()
{
    if (!isOpen())
        return;
    const std::string path = chooseFile(m_window, kConvertDialogTitle, "FL Files", "*.fl");
    if (path.empty())
        return;
    // An unreadable file gives only the readers' fallback grid: converting
    // that would replace a good direction file, so nothing is written.
    enFlowGrid grid;
    if (!flowReadFlFile(path.c_str(), grid))
    {
        logPrintf("Flow builder: can't read %s\n", path.c_str());
        m_statusText->setTitle("%s", kFailed);
        return;
    }
    // Drops the two letters of the extension but keeps the dot: "track.fl" becomes "track." and
    // then "track.sfl". The size test keeps the subtraction from wrapping round on a very short
    // path.
    const std::string target = path.substr(0, path.size() >= 2 ? path.size() - 2 : 0) + "sfl";
    if (!flowWriteSflFile(target.c_str(), grid))
        logPrintf("Flow builder: can't write %s\n", target.c_str());
}

std::string wsFlowBuilderWindow::text(const wsWindow& control) const
{
    std::string buffer(kTextLimit, '\0');
    control.getText(buffer.data(), kTextLimit);
    // The buffer is filled with zeros beforehand, so the length up to the first zero is that of
    // the text; the string is cut there to lose the padding.
    buffer.resize(std::char_traits<char>::length(buffer.c_str()));
    return buffer;
}

float wsFlowBuilderWindow::selectedDelta() const
{
    int index = 0;
    // With no entry chosen the default one is used, and if its text can't be read either, the same
    // entry of kDeltas supplies 3.0.
    if (!m_deltaList->getSelection(index))
        index = kDefaultDeltaEntry;
    char buffer[16] = {};
    if (!m_deltaList->getItemText(index, buffer, sizeof buffer))
        return std::strtof(kDeltas[kDefaultDeltaEntry], nullptr);
    return std::strtof(buffer, nullptr);
}

// Called by the sequence through the lambda in build, so it runs while the menu command is still
// in progress.
void wsFlowBuilderWindow::showStage(const char* status, float fraction)
{
    m_statusText->setTitle("%s", status);
    m_progressBar->setFraction(fraction);
}

void wsFlowBuilderWindow::build(int kind)
{
    if (!isOpen())
        return;
    enFlowBuildRequest request;
    // The menu id itself is the kind, so the values 0, 1 and 2 of the build commands are also what
    // the request carries; renumbering them changes the build.
    request.kind = kind;
    request.flowName = text(*m_flowName);
    // Only one of the two inputs is set; the other keeps the request's own default.
    if (m_speedMatrixLoaded)
        request.speedFile = m_speedFile;
    else
        request.delta = selectedDelta();
    const bool written =
        m_sequence.run(request, [this](const char* status, float fraction) { showStage(status, fraction); });
    // The failure text replaces the status of the last stage reported, while the bar stays where
    // that stage left it.
    if (!written)
    {
        logPrintf("Flow builder: can't write %s\n", request.flowName.c_str());
        m_statusText->setTitle("%s", kFailed);
    }
}
