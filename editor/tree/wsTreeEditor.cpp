/*
 * Builds and runs a main window holding a tree, a list and a replaceable right pane. open()
 * creates and shows the windows, then stays in the parameters panel until that is closed, so
 * messages are handled while it still runs. Scroll bar messages go through scrollBy() to scroll(),
 * which keeps the position and moves the child windows by the change. The close box is passed to
 * the owner, and close() stores the placement before the windows go, for a later open() to apply.
 */
#include "editor/tree/wsTreeEditor.h"

#include "editor/controls/wsScrollSteps.h"
#include "platform/win32/Window.h"

#include <algorithm>
#include <cstdio>
#include <optional>

namespace
{

constexpr const char* kTreeEditorTitle = "Tree Editor";
constexpr int kTreeEditorLeft = 10;
constexpr int kTreeEditorTop = 10;
constexpr int kTreeEditorWidth = 900;
constexpr int kTreeEditorHeight = 800;

constexpr std::uint32_t kTreeEditorWindowStyle =
    win32::style::overlappedWindow | win32::style::clipSiblings | win32::style::clipChildren;
constexpr std::uint32_t kScrollBars = win32::style::vScroll | win32::style::hScroll;

constexpr int kTreeWidth = 300; // at most
constexpr int kTreeListWidth = 200;
constexpr int kRightPaneX = 500;

constexpr int kListRoom = 300;
constexpr const char* kListColumn = "Marker List";
constexpr int kListItems = 50;

// A scroll step of the whole range moves the panes this many of the
// parameters panel's dialog units.
constexpr double kHRangeUnits = 300.0;
constexpr double kVRangeUnits = 5000.0;

} // namespace

// A client area 900 wide gives the tree x 0 to 300, the list 200 from x 300, and the right pane
// 400 from x 500. One only 250 wide gives the tree all 250, and the list starts at 250.
wsTreeEditor::Panes wsTreeEditor::panesFor(int width, int height)
{
    const int treeWidth = std::min(width, kTreeWidth);
    return {enArea2d(0, 0, treeWidth, height), enArea2d(treeWidth, 0, kTreeListWidth, height),
            enArea2d(kRightPaneX, 0, width - kRightPaneX, height)};
}

wsTreeEditor::wsTreeEditor()
    : m_rightPane(std::make_unique<wsWindow>()), m_parameters(std::make_unique<wsEditParametersDialog>())
{
    m_placement.setDefault(kTreeEditorLeft, kTreeEditorTop, kTreeEditorWidth, kTreeEditorHeight);
}

wsTreeEditor::~wsTreeEditor()
{
    close();
}

bool wsTreeEditor::open(wsWindow* parent, wsMessageHandler* owner)
{
    // An editor that is already open keeps its first owner; the parent and owner given now are
    // ignored.
    if (isOpen())
    {
        m_window.bringToFront();
        return true;
    }
    m_owner = owner;
    if (!createWindows(parent))
        return false;
    // The list's clean-up spares an editor with this set, so one closed from inside the panel is
    // not destroyed before this call is done.
    m_opening = true;
    setTitle(kTreeEditorTitle);
    m_window.show();
    m_tree.show();
    fillList();
    runParameters();
    m_opening = false;
    layout();
    return true;
}

bool wsTreeEditor::createWindows(wsWindow* parent)
{
    if (!m_window.create(this, parent, kTreeEditorWindowStyle))
        return false;
    // A reopened editor starts unscrolled, so the stored positions and both bars go back to 0
    // together.
    m_hScroll = m_vScroll = 0;
    m_window.setHScroll(0.0f);
    m_window.setVScroll(0.0f);
    m_window.addStyle(kScrollBars);
    m_placement.apply(m_window);
    if (!m_tree.create(&m_window, win32::style::child))
    {
        // Without its tree the editor counts as not opened; the window goes again so that isOpen()
        // is false and a later open() can retry.
        m_window.destroy();
        return false;
    }
    m_tree.addStyle(kScrollBars);
    return true;
}

void wsTreeEditor::fillList()
{
    if (!m_list.create(&m_window, kListRoom))
        return; // the editor goes on without its list
    m_list.insertColumn(0, kListColumn, kTreeListWidth, false);
    m_list.deleteAll();
    for (int index = 0; index < kListItems; ++index)
    {
        // The longest text, "49_BigLongTestName", has 18 characters and fits with its terminator.
        char text[32];
        std::snprintf(text, sizeof text, "%d_BigLongTestName", index);
        m_list.insertItem(index, text, index);
    }
    m_list.update();
    m_list.show();
}

void wsTreeEditor::runParameters()
{
    // An empty list: the panel shows no rows and writes nothing back.
    if (!m_parameters->isSetUp())
        m_parameters->setUp();
    m_parameters->setValues(&m_noValues, m_window.handle());
    m_parameters->run();
}

void wsTreeEditor::close()
{
    if (!isOpen())
        return;
    // The placement is read from the live window, so this must come before anything is destroyed.
    m_placement.capture(m_window);
    m_rightPane->destroy();
    m_tree.destroy();
    // The tree's items refer to these records, so they are freed only after the tree is gone.
    m_items.clear();
    m_list.destroy();
    m_window.destroy();
}

void wsTreeEditor::bringToFront()
{
    if (isOpen())
        m_window.bringToFront();
}

void wsTreeEditor::setRightPane(std::unique_ptr<wsWindow> window)
{
    // Null is replaced by an empty window object, so m_rightPane is never null and layout() need
    // not test it.
    m_rightPane = window ? std::move(window) : std::make_unique<wsWindow>();
    m_rightPane->show();
    layout();
}

void wsTreeEditor::setTitle(const char* text)
{
    m_window.setTitle("%s", text);
}

void wsTreeEditor::layout()
{
    const win32::Size client = m_window.getClientSize();
    const Panes panes = panesFor(client.width, client.height);
    m_tree.setArea(panes.tree);
    m_list.setArea(panes.list);
    m_rightPane->setArea(panes.right);
}

void wsTreeEditor::setHScroll(int position)
{
    scroll(false, position);
}

void wsTreeEditor::setVScroll(int position)
{
    scroll(true, position);
}

void wsTreeEditor::scroll(bool vertical, int position)
{
    position = std::clamp(position, 0, kScrollMax);
    int& current = vertical ? m_vScroll : m_hScroll;
    // A bar pushed against its end clamps to the position it has, and nothing is moved or redrawn.
    if (position == current)
        return;
    // Old minus new, because the panes move against the bar: from 200 to 300 gives -0.1, which
    // vertically is -500 dialog units, and going back gives +500.
    const double moved = (current - position) * (1.0 / kScrollMax);
    current = position;
    const float fraction = static_cast<float>(position) / kScrollMax;
    if (vertical)
    {
        m_window.setVScroll(fraction);
        win32::scrollChildren(m_window.handle(), 0,
                              static_cast<int>(moved * kVRangeUnits * m_parameters->verticalUnit()));
    }
    else
    {
        m_window.setHScroll(fraction);
        win32::scrollChildren(m_window.handle(),
                              static_cast<int>(moved * kHRangeUnits * m_parameters->horizontalUnit()), 0);
    }
    m_window.invalidate(true);
}

void wsTreeEditor::scrollBy(bool vertical, win32::WParam code)
{
    // An empty result means the request sets no new position.
    if (const std::optional<int> position = wsScrollSteps::apply(vertical ? m_vScroll : m_hScroll, code, vertical))
        scroll(vertical, *position);
}

const wsEditToolItem* wsTreeEditor::adoptItem(std::unique_ptr<wsEditToolItem> item)
{
    // The pointer returned stays valid as the vector grows, since only the unique_ptrs move.
    m_items.push_back(std::move(item));
    return m_items.back().get();
}

void wsTreeEditor::handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                 win32::LParam lParam)
{
    switch (message)
    {
    case win32::message::size:
        layout();
        return;
    case win32::message::hScroll:
        scrollBy(false, wParam);
        return;
    case win32::message::vScroll:
        scrollBy(true, wParam);
        return;
    case win32::message::systemCommand:
        // The editor does not close itself, because its owner may ask about changes first and
        // refuse. Without an owner the request is dropped.
        if ((wParam & win32::systemCommand::mask) == win32::systemCommand::close && m_owner != nullptr)
            m_owner->handleMessage(window, message, wParam, lParam);
        return;
    default:
        return;
    }
}
