/*
 * Shows the broker's entries as a tree whose branches come from the "/" in their names, and lets a
 * person add, edit, copy and remove them. Menu commands go from handleMessage() to runCommand();
 * value changes pass through editValue() and storeValue() into the broker, then through
 * showEditedLeaf() back into the tree. A leaf carries the id of its entry's name, so its text is
 * not parsed to find the entry. The tree is a copy: changes made elsewhere appear when fillTree()
 * runs. searchPath() leaves its result in m_foundItem and m_foundPath for addLeaf() and
 * showEditedLeaf().
 */
#include "editor/broker/wsBrokerEditor.h"

#include "core/broker/enBroker.h"
#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"
#include "editor/broker/wsBrokerBranchDialog.h"
#include "editor/broker/wsBrokerValueDialog.h"
#include "framework/shell/wsMenuBar.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

namespace
{

constexpr const char* kTitle = "Broker Editor";
constexpr const char* kHelpTitle = "Broker Editor Help Info";
constexpr const char* kNewName = "DefaultName%d";
constexpr const char* kUndefinedEntry = "*** ERROR: Some sort of undefined broker entry\n";
constexpr const char* kNoSave = "__NO_SAVE";
constexpr const char* kBrokerEditorNoChange = "__NO_CHANGE";
constexpr std::size_t kLongestShownString = 63;
constexpr int kLeft = 70; // the editors open cascaded, each in sight
constexpr int kTop = 70;
constexpr int kWidth = 280; // its whole menu bar in one line
constexpr int kHeight = 400;

constexpr std::uint32_t kWindowStyle =
    win32::style::overlappedWindow | win32::style::clipChildren | win32::style::clipSiblings;
constexpr std::uint32_t kTreeStyle =
    win32::style::child | win32::style::clipSiblings | win32::style::vScroll | win32::style::hScroll;
constexpr std::uint32_t kHelpStyle = kWindowStyle | win32::style::vScroll | win32::style::hScroll;

// printf into a string of whatever length the result needs.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
// The first vsnprintf only measures. It uses up args, so the second pass reads the copy taken
// beforehand, into a buffer with one byte more for the terminator. An empty or failed result gives
// an empty string.
std::string format(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(nullptr, 0, pattern, args);
    va_end(args);
    std::string out;
    if (length > 0)
    {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), pattern, again);
        out.assign(text.data(), static_cast<std::size_t>(length));
    }
    va_end(again);
    return out;
}

bool isRootText(const std::string& text)
{
    return strcasecmp(text.c_str(), wsBrokerEditor::kRootText) == 0;
}

std::string lowered(std::string text)
{
    // tolower is undefined for most negative values, which a plain char can hold, hence the detour
    // through unsigned char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "a/b/" into "a", "b".
std::vector<std::string> partsOf(const std::string& path)
{
    // The rest after the last slash counts when it is not empty, so "a/b/" and "a/b" give the same
    // two parts; a doubled slash inside gives an empty part.
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', start))
    {
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    if (start < path.size())
        parts.push_back(path.substr(start));
    return parts;
}

} // namespace

wsBrokerEditor::wsBrokerEditor(enBroker& broker) : m_broker(broker)
{
    m_placement.setDefault(kLeft, kTop, kWidth, kHeight);
    // Read once here; without a text showHelp() does nothing.
    m_helpText = readTextFile(kHelpPath);
}

wsBrokerEditor::~wsBrokerEditor()
{
    // close() does not deal with the help window, so that is closed here.
    close();
    m_helpWindow.close();
}

bool wsBrokerEditor::isOpen() const
{
    return m_window.handle() != win32::WindowHandle::None;
}

// Creates the window, then the tree in it, and fills it. A second call while open just brings the
// window to the front. If the tree cannot be made, the window is destroyed again, so isOpen() does
// not report a half-built editor.
bool wsBrokerEditor::open(wsWindow& parent)
{
    if (isOpen())
    {
        win32::setForegroundWindow(m_window.handle());
        return true;
    }
    if (!m_window.create(this, &parent, kWindowStyle))
        return false;
    m_placement.apply(m_window);
    if (!m_tree.create(&m_window, kTreeStyle))
    {
        m_window.destroy();
        return false;
    }
    // Offered in the value dialog.
    m_broker.addSaveFile(enName(kNoSave));
    m_broker.addSaveFile(enName(kBrokerEditorNoChange));
    buildMenu();
    m_window.setTitle("%s", kTitle);
    // Measured after buildMenu(), since the menu bar takes its height from the client area.
    const win32::Size client = m_window.getClientSize();
    m_tree.moveResize(0, 0, client.width, client.height);
    fillTree();
    m_tree.show();
    m_window.show();
    return true;
}

void wsBrokerEditor::close()
{
    if (!isOpen())
        return;
    // The place must be read while the window still exists; open() applies it next time.
    m_placement.capture(m_window);
    m_tree.destroy();
    m_window.destroy();
}

void wsBrokerEditor::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                   win32::LParam lParam)
{
    switch (message)
    {
    case win32::message::command:
        runCommand(static_cast<int>(wParam & 0xFFFF));
        break;
    case win32::message::notify:
    {
        const auto* header = reinterpret_cast<const win32::NotifyHeader*>(lParam);
        if (!header || header->from != m_tree.handle())
            break;
        // Posted, not called, so that the tree has finished with the click first. Editing runs a
        // modal dialog and may delete the very item that was clicked, and the menu is rebuilt from
        // the selection.
        if (header->code == win32::notifyCode::doubleClick)
            win32::postMessage(m_window.handle(), kEditSelected, 0, 0);
        else if (header->code == win32::notifyCode::click)
            win32::postMessage(m_window.handle(), kSelectionMoved, 0, 0);
        break;
    }
    case kEditSelected:
    {
        const Item selected = win32::treeSelection(m_tree.handle());
        if (selected != 0 && !hasChildren(selected))
            editValue(kEditValue);
        break;
    }
    case kSelectionMoved:
        buildMenu();
        break;
    case win32::message::size:
    {
        const win32::Size client = m_window.getClientSize();
        m_tree.moveResize(0, 0, client.width, client.height);
        break;
    }
    case win32::message::vScroll:
        // The window's bar and wheel scroll the tree, which fills it.
        win32::sendMessage(m_tree.handle(), message, wParam, 0);
        break;
    case win32::message::systemCommand:
        if ((wParam & win32::systemCommand::mask) == win32::systemCommand::close)
            close();
        break;
    default:
        break;
    }
}

void wsBrokerEditor::runCommand(int id)
{
    switch (id)
    {
    case kReset:
        // The tree is not refilled here, so its leaves may outlive their entries until kRefresh;
        // editValue() checks for that.
        m_broker.clear();
        m_broker.setDefaults();
        m_window.setTitle("%s", kTitle);
        break;
    case kClose:
        close();
        break;
    case kDump:
        m_broker.dump();
        break;
    case kHelp:
        showHelp();
        break;
    case kRefresh:
        fillTree();
        break;
    case kNewValue:
    case kEditValue:
    case kCopyValue:
        editValue(id);
        break;
    case kRemoveValue:
    {
        const Item selected = win32::treeSelection(m_tree.handle());
        // A root with no children would pass for a leaf, so it is excluded by itself.
        if (selected == 0 || hasChildren(selected) || selected == root())
            break;
        // The name comes from the item, so it is read before the item is deleted.
        m_broker.clearEntry(leafName(selected));
        removeWithPruning(selected);
        break;
    }
    case kBranchOptions:
        branchOptions();
        break;
    case kDeleteBranch:
    {
        const Item selected = win32::treeSelection(m_tree.handle());
        if (selected != 0 && selected != root())
            deleteBranch(selected);
        break;
    }
    default:
        break;
    }
}

// Builds a leaf's text: the name after its last slash, the type and, for types that fit on a line,
// the value. An int 3 named "Race/Car1/Lap" gives "Lap [Int] [3]". No line comes back for an empty
// entry or an unknown type, and addLeaf() then leaves it out of the tree.
std::optional<std::string> wsBrokerEditor::valueLine(const enXmlData& entry)
{
    const std::string name(entry.getName().textOrEmpty());
    const std::size_t slash = name.rfind('/');
    const std::string leaf = slash == std::string::npos ? name : name.substr(slash + 1);
    const char* leafText = leaf.c_str();
    const char* type = enXmlData::typeName(entry.getType());
    switch (entry.getType())
    {
    case enXmlData::kBool:
        return format("%s [%s] [%s]", leafText, type, entry.getBool() ? "True" : "False");
    case enXmlData::kFloat:
        return format("%s [%s] [%.5f]", leafText, type, static_cast<double>(entry.getFloat()));
    case enXmlData::kInt:
        return format("%s [%s] [%d]", leafText, type, entry.getInt());
    case enXmlData::kMatrix:
    case enXmlData::kStringList:
        return format("%s [%s]", leafText, type);
    case enXmlData::kString:
    {
        const char* text = entry.getString().textOrEmpty();
        if (std::strlen(text) > kLongestShownString)
            return format("%s [%s] [STRING TOO LONG TO DISPLAY]", leafText, type);
        return format("%s [%s] [%s]", leafText, type, text);
    }
    case enXmlData::kVector4:
    {
        const geF4v& v = entry.getVector4();
        return format("%s [%s] [%.5f %.5f %.5f %.5f]", leafText, type, static_cast<double>(v.x),
                      static_cast<double>(v.y), static_cast<double>(v.z), static_cast<double>(v.w));
    }
    case enXmlData::kVector3:
    {
        const geF3v& v = entry.getVector3();
        return format("%s [%s] [%.5f %.5f %.5f]", leafText, type, static_cast<double>(v.x), static_cast<double>(v.y),
                      static_cast<double>(v.z));
    }
    case enXmlData::kVector2:
    {
        const geF2v& v = entry.getVector2();
        return format("%s [%s] [%.5f %.5f ]", leafText, type, static_cast<double>(v.x), static_cast<double>(v.y));
    }
    case enXmlData::kMarkerListName:
        return format("%s [%s] [%s]", leafText, type, entry.getMarkerListName().textOrEmpty());
    case enXmlData::kXmlData:
    {
        const enParams* set = entry.getXmlData();
        return format("%s [%s] [%s]", leafText, type, set ? set->getClassName().textOrEmpty() : "");
    }
    case enXmlData::kXmlFilename:
        return format("%s [%s] [%s]", leafText, type, entry.getXmlFilename().textOrEmpty());
    case enXmlData::kEmpty:
        return std::nullopt;
    default:
        logPrintf("%s", kUndefinedEntry);
        return std::nullopt;
    }
}

wsBrokerEditor::Item wsBrokerEditor::root() const
{
    return win32::treeFirstRoot(m_tree.handle());
}

wsBrokerEditor::Item wsBrokerEditor::childWithText(Item parent, const char* text) const
{
    for (Item child = win32::treeFirstChild(m_tree.handle(), parent); child != 0;
         child = win32::treeNextSibling(m_tree.handle(), child))
    {
        if (itemText(child) == text)
            return child;
    }
    return 0;
}

std::string wsBrokerEditor::itemText(Item item) const
{
    return win32::treeItemText(m_tree.handle(), item).value_or(std::string());
}

bool wsBrokerEditor::hasChildren(Item item) const
{
    return item != 0 && win32::treeFirstChild(m_tree.handle(), item) != 0;
}

void wsBrokerEditor::fillTree()
{
    m_tree.clear();
    m_tree.pushItem(kRootText, 0, 0);
    for (int id = 0; id < m_broker.getEntryCount(); ++id)
    {
        // An id below the count may have no entry or an empty one; both are skipped.
        const enXmlData* entry = m_broker.findEntry(id);
        if (entry && !entry->isEmpty())
            addLeaf(*entry);
    }
    const Item top = root();
    m_tree.sortAll(top);
    // Branches open folded, as the common tree does; only the root shows its children.
    std::vector<Item> pending{top};
    // Walks the branches with its own stack instead of recursion; leaves are not pushed, as they
    // have nothing to fold.
    while (!pending.empty())
    {
        const Item item = pending.back();
        pending.pop_back();
        for (Item child = win32::treeFirstChild(m_tree.handle(), item); child != 0;
             child = win32::treeNextSibling(m_tree.handle(), child))
        {
            if (hasChildren(child))
            {
                win32::treeExpand(m_tree.handle(), child, false);
                pending.push_back(child);
            }
        }
    }
    win32::treeExpand(m_tree.handle(), top, true);
}

// Follows the path down from the root, one part per level and without regard to case. On failure
// m_foundItem and m_foundPath still hold the deepest match. With Race/Car1 in the tree,
// "race/car1/Deep/" returns false and leaves the item of Car1 and the path "race/car1/"; if not
// even the first part matches, they are 0 and empty.
bool wsBrokerEditor::searchPath(const std::string& path)
{
    m_foundItem = 0;
    m_foundPath.clear();
    Item level = win32::treeFirstChild(m_tree.handle(), root());
    for (const std::string& part : partsOf(path))
    {
        Item match = 0;
        for (Item sibling = level; sibling != 0; sibling = win32::treeNextSibling(m_tree.handle(), sibling))
        {
            if (strcasecmp(itemText(sibling).c_str(), part.c_str()) == 0)
            {
                match = sibling;
                break;
            }
        }
        if (match == 0)
            return false;
        m_foundItem = match;
        m_foundPath += part + "/";
        level = win32::treeFirstChild(m_tree.handle(), match);
    }
    return true;
}

// Inserts one entry as a leaf, making missing branches first. It ends with m_foundItem on the
// branch that took the leaf, or 0 for the root, and showEditedLeaf() depends on that.
void wsBrokerEditor::addLeaf(const enXmlData& entry)
{
    const std::optional<std::string> line = valueLine(entry);
    if (!line)
        return;
    const std::string name(entry.getName().textOrEmpty());
    const std::size_t slash = name.rfind('/');
    // A name without "/" serves whole as its own branch path, so it sits under
    // a branch of the same text when there is one.
    const std::string path = slash == std::string::npos ? name : name.substr(0, slash + 1);
    if (!searchPath(path) && slash != std::string::npos)
    {
        Item parent = m_foundItem != 0 ? m_foundItem : root();
        const std::vector<std::string> parts = partsOf(path);
        // Starts after the parts already found: for "Race/Car1/Deep/" with Race/Car1 present, i
        // begins at 2 and one branch, Deep, is made. Branches get 0 as their number, which tells
        // them from leaves.
        for (std::size_t i = partsOf(m_foundPath).size(); i < parts.size(); ++i)
            parent = m_tree.insertItem(parts[i].c_str(), 0, win32::treeLast, parent);
    }
    // Searched again, since the first search may have stopped above the branches just made.
    const Item parent = searchPath(path) ? m_foundItem : root();
    m_tree.insertItem(line->c_str(), entry.getName().getId(), win32::treeLast, parent);
}

void wsBrokerEditor::removeWithPruning(Item item)
{
    // Read before the deletion, after which the item can no longer be asked.
    Item parent = win32::treeParent(m_tree.handle(), item);
    win32::treeDelete(m_tree.handle(), item);
    // Climbs while the parent has been left empty; a branch that still has children, or the root,
    // ends it.
    while (parent != 0 && !isRootText(itemText(parent)) && !hasChildren(parent))
    {
        const Item next = win32::treeParent(m_tree.handle(), parent);
        win32::treeDelete(m_tree.handle(), parent);
        parent = next;
    }
}

// The item's number is the name id that addLeaf() stored, so brackets in a name and the spelling
// of the branches above do not matter.
enName wsBrokerEditor::leafName(Item leaf) const
{
    return enName::fromId(
        static_cast<std::int32_t>(win32::treeItemParam(m_tree.handle(), leaf).value_or(0)));
}

// Joins the texts from the item up to, but not including, the root, with a closing slash, as in
// "Race/Car1/". The spelling is the tree's, which may differ in case from the entries' names.
std::string wsBrokerEditor::branchPath(Item item) const
{
    std::string path;
    const Item top = root();
    for (Item at = item; at != 0 && at != top; at = win32::treeParent(m_tree.handle(), at))
        path = itemText(at) + "/" + path;
    return path;
}

bool wsBrokerEditor::branchSelected() const
{
    const Item selected = win32::treeSelection(m_tree.handle());
    return hasChildren(selected) && !isRootText(itemText(selected));
}

// Makes the whole bar again and attaches it, so the Branch popup follows the present selection: it
// is enabled for an item with children other than the root.
void wsBrokerEditor::buildMenu()
{
    wsMenuBar bar;
    bar.create(m_window);
    bar.beginPopup("&File", true);
    bar.addItem(kReset, "&New...", true);
    bar.addSeparator();
    bar.addItem(kClose, "&Close", true);
    bar.endPopup();
    bar.beginPopup("&Edit", true);
    bar.addItem(kNewValue, "&New...", true);
    bar.addItem(kEditValue, "&Edit...", true);
    bar.addItem(kCopyValue, "&Copy...", true);
    bar.addItem(kRemoveValue, "&Remove", true);
    bar.endPopup();
    bar.beginPopup("&Branch", branchSelected());
    bar.addItem(kBranchOptions, "&Options...", true);
    bar.addSeparator();
    bar.addItem(kDeleteBranch, "&Delete...", true);
    bar.endPopup();
    bar.beginPopup("&View", true);
    bar.addItem(kRefresh, "&Refresh", true);
    bar.endPopup();
    bar.beginPopup("&Debug", true);
    bar.addItem(kDump, "&Dump", true);
    bar.endPopup();
    bar.beginPopup("&Help", true);
    bar.addItem(kHelp, "&View", true);
    bar.endPopup();
    bar.attach();
}

void wsBrokerEditor::editValue(int command)
{
    wsBrokerValueDialog dialog(m_broker);
    std::int32_t revision = 0;
    std::int32_t level = 0;
    const Item selected = win32::treeSelection(m_tree.handle());
    if (command == kNewValue)
    {
        // The counter moves on even if the dialog is cancelled, so the next offer has a new
        // number.
        dialog.entry.setName(enName(format(kNewName, m_newCount++).c_str()));
        dialog.entry.setBool(false);
        dialog.entry.setRevision(0);
        dialog.entry.setLevel(0);
    }
    else
    {
        if (selected == 0 || selected == root() || hasChildren(selected))
            return;
        const enXmlData* source = m_broker.getEntry(leafName(selected));
        // After a reset the leaf can still be there without its entry.
        if (source->isEmpty())
            return;
        // The dialog works on a copy, so cancelling leaves the broker's entry as it was.
        dialog.entry.copyFrom(*source);
        // Kept aside, because an edit clears the source entry before the new one is stored.
        revision = source->getRevision();
        level = source->getLevel();
    }
    dialog.run();
    if (!dialog.accepted)
        return;
    // The old entry goes before the new one is stored. When the name is unchanged, the other order
    // would erase the value just written.
    if (command == kEditValue)
    {
        // A rename leaves no old entry behind.
        m_broker.clearEntry(leafName(selected));
        removeWithPruning(selected);
    }
    storeValue(dialog.entry, revision, level);
}

// Writes value into the broker under its own name, first the value through the setter of its type,
// then flags, revision, level and save file. The revision goes up by one from the source's, so a
// copy of an entry at 4 is stored at 5, and a new value starts at 1.
void wsBrokerEditor::storeValue(const enXmlData& value, std::int32_t revision, std::int32_t level)
{
    const enName name = value.getName();
    switch (value.getType())
    {
    case enXmlData::kBool:
        m_broker.setBool(name, value.getBool());
        break;
    case enXmlData::kFloat:
        m_broker.setFloat(name, value.getFloat());
        break;
    case enXmlData::kInt:
        m_broker.setInt(name, value.getInt());
        break;
    case enXmlData::kMatrix:
        m_broker.setMatrix(name, value.getMatrix());
        break;
    case enXmlData::kString:
        m_broker.setString(name, value.getString());
        break;
    case enXmlData::kVector4:
        m_broker.setVector4(name, value.getVector4());
        break;
    case enXmlData::kVector3:
        m_broker.setVector3(name, value.getVector3());
        break;
    case enXmlData::kVector2:
        m_broker.setVector2(name, value.getVector2());
        break;
    case enXmlData::kMarkerListName:
        m_broker.setMarkerListName(name, value.getMarkerListName());
        break;
    case enXmlData::kStringList:
        // The list the entry came with goes with it, under its new name too.
        m_broker.setStringList(name, value.getStringList() ? *value.getStringList() : enStringList{});
        break;
    case enXmlData::kXmlData:
        // The broker gets its own copy, as value keeps its set; without a set no value is written.
        if (const enParams* set = value.getXmlData())
            m_broker.setXmlData(name, set->clone());
        break;
    case enXmlData::kXmlFilename:
        m_broker.setXmlFilename(name, value.getXmlFilename());
        break;
    default:
        break;
    }
    m_broker.setSaveFlag(name, value.getFlag(enXmlData::kSaveFlag));
    m_broker.setOptionsFlag(name, value.getFlag(enXmlData::kOptionsFlag));
    m_broker.setPlayerStateFlag(name, value.getFlag(enXmlData::kPlayerStateFlag));
    m_broker.setRevision(name, revision + 1);
    m_broker.setLevel(name, level);
    m_broker.setSaveFile(name, value.getSaveFile());
    m_broker.addSaveFile(value.getSaveFile());
    // Shown from the stored entry rather than from value, and left out if nothing was stored.
    if (const enXmlData* stored = m_broker.getEntry(name); !stored->isEmpty())
        showEditedLeaf(*stored);
}

void wsBrokerEditor::showEditedLeaf(const enXmlData& entry)
{
    addLeaf(entry);
    // The leaf and the branches made again for it take their sorted places,
    // and stay open and selected, where the person left them.
    Item leaf = 0;
    // Searches the branch that addLeaf() just left in m_foundItem, comparing names and not shown
    // texts.
    for (Item item = win32::treeFirstChild(m_tree.handle(), m_foundItem != 0 ? m_foundItem : root()); item != 0;
         item = win32::treeNextSibling(m_tree.handle(), item))
        if (leafName(item) == entry.getName())
            leaf = item;
    for (Item at = win32::treeParent(m_tree.handle(), leaf); at != 0; at = win32::treeParent(m_tree.handle(), at))
    {
        win32::treeSortChildren(m_tree.handle(), at);
        win32::treeExpand(m_tree.handle(), at, true);
    }
    if (leaf != 0)
        win32::treeSelect(m_tree.handle(), leaf);
}

void wsBrokerEditor::branchOptions()
{
    if (!branchSelected())
        return;
    const Item selected = win32::treeSelection(m_tree.handle());
    wsBrokerBranchDialog dialog(m_broker);
    dialog.run();
    if (!dialog.accepted)
        return;
    // Lower case on both sides, because one branch can hold entries whose names differ in case
    // from its own text.
    const std::string path = lowered(branchPath(selected));
    // The same order as kSaveBits in the branch dialog, since decided is read by position.
    constexpr std::array<enXmlData::Flag, 3> kBits{enXmlData::kSaveFlag, enXmlData::kPlayerStateFlag,
                                                    enXmlData::kOptionsFlag};
    for (int id = 0; id < m_broker.getEntryCount(); ++id)
    {
        const enXmlData* found = m_broker.findEntry(id);
        if (!found || found->isEmpty())
            continue;
        // The added slash lets an entry named like the branch itself match, while
        // "race/car10/lap/" does not begin with "race/car1/".
        const std::string name = lowered(found->getName().textOrEmpty()) + "/";
        if (name.compare(0, path.size(), path) != 0)
            continue;
        enXmlData* entry = m_broker.getEntry(found->getName());
        for (std::size_t bit = 0; bit < kBits.size(); ++bit)
        {
            // A box left undecided leaves each entry's own flag as it is.
            if (dialog.decided & (1u << bit))
                entry->setFlag(kBits[bit], dialog.answer.getFlag(kBits[bit]));
        }
        entry->setSaveFile(dialog.answer.getSaveFile());
    }
}

void wsBrokerEditor::deleteBranch(Item item)
{
    while (const Item child = win32::treeFirstChild(m_tree.handle(), item))
        deleteBranch(child);
    // Only a leaf names an entry; an emptied branch has none of its own.
    if (win32::treeItemParam(m_tree.handle(), item).value_or(0) != 0)
        m_broker.clearEntry(leafName(item));
    removeWithPruning(item);
}

void wsBrokerEditor::showHelp()
{
    if (!m_helpText)
        return;
    if (!m_helpWindow.open(&m_window, kHelpStyle, true))
        return;
    m_helpWindow.getWindow().setTitle("%s", kHelpTitle);
    // Emptied first, so that showing the help again does not add the text a second time.
    m_helpWindow.clear();
    m_helpWindow.write(m_helpText->c_str());
}
