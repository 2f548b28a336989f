// The Broker Editor: every defined broker value in a tree whose branches are
// the parts of the value names split at "/", with commands to create, edit,
// copy and remove values, to set the save settings of a whole branch, to
// delete a branch, to reset the broker and to dump it. Every change goes into
// the broker at once; the editor saves no file. The tree is a view: filled on
// opening and by Refresh, updated leaf by leaf by the editor's own commands,
// and blind to other changes of the broker. A leaf remembers the entry it was
// made from, so its commands reach that entry whatever its name holds.
#pragma once

#include "core/text/enName.h"
#include "editor/controls/wsUITreeView.h"
#include "editor/controls/wsWindowPlacement.h"
#include "framework/debug/wsDebugWindow.h"
#include "framework/shell/wsMainWindowHost.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

#include <cstdint>
#include <optional>
#include <string>

class enBroker;
class enXmlData;

class wsBrokerEditor : public wsMessageHandler, public wsEditorWindow
{
public:
    using Item = wsUITreeView::Item;

    static constexpr const char* kHelpPath = "DataEditors/BrokerEditorHelpInfo.txt";
    static constexpr const char* kRootText = "Broker";
    static constexpr win32::MessageId kEditSelected = win32::message::user + 99;
    static constexpr win32::MessageId kSelectionMoved = win32::message::user + 100;

    enum Command
    {
        kReset = 0,
        kClose = 1,
        kDump = 2,
        kHelp = 3,
        kRefresh = 4,
        kNewValue = 5,
        kEditValue = 6,
        kCopyValue = 7,
        kRemoveValue = 8,
        kBranchOptions = 9,
        kDeleteBranch = 10,
    };

    explicit wsBrokerEditor(enBroker& broker);
    ~wsBrokerEditor() override;
    wsBrokerEditor(const wsBrokerEditor&) = delete;
    wsBrokerEditor& operator=(const wsBrokerEditor&) = delete;

    bool open(wsWindow& parent) override;
    bool isOpen() const override;
    void close() override;
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;
    void runCommand(int id);

    // The leaf line of a broker entry; none for an empty entry or a type without one.
    static std::optional<std::string> valueLine(const enXmlData& entry);

    // For the host and tests.
    wsWindow& window() { return m_window; }
    wsUITreeView& tree() { return m_tree; }
    Item root() const;
    // The child of the item whose text is the given one exactly; 0 when none.
    Item childWithText(Item parent, const char* text) const;
    std::string itemText(Item item) const;
    bool hasChildren(Item item) const;
    const std::optional<std::string>& helpText() const { return m_helpText; }
    wsDebugWindow& helpWindow() { return m_helpWindow; }

private:
    void fillTree();
    void addLeaf(const enXmlData& entry);
    void showEditedLeaf(const enXmlData& entry);
    bool searchPath(const std::string& branchPath);
    void removeWithPruning(Item item);
    void buildMenu();
    bool branchSelected() const;
    // The entry a leaf was made from: the id it keeps.
    enName leafName(Item leaf) const;
    // The item's branch texts below the root, each followed by "/".
    std::string branchPath(Item item) const;
    void editValue(int command);
    void storeValue(const enXmlData& value, std::int32_t revision, std::int32_t level);
    void branchOptions();
    void deleteBranch(Item item);
    void showHelp();

    enBroker& m_broker;
    wsWindowPlacement m_placement;
    wsWindow m_window;
    wsUITreeView m_tree;
    Item m_foundItem = 0;
    std::string m_foundPath;
    wsDebugWindow m_helpWindow;
    std::optional<std::string> m_helpText;
    int m_newCount = 0; // numbers the names of new values
};
