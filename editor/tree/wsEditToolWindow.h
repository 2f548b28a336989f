// An EditTool window: a Tree Editor from the Tree Editor list with a File,
// Edit and Update menu, and the base tool from the tool registry. It handles
// its Tree Editor's close box: when the tool made changes it asks whether to
// accept them; closed, it gives the Tree Editor and the tool back and leaves
// the window manager, which destroys it on its next use.
#pragma once

#include "framework/shell/wsMessageHandler.h"

class wsEditTool;
class wsTreeEditor;
class wsWindow;

class wsEditToolWindow : public wsMessageHandler
{
public:
    // Menu commands, in the order of the tool's menu operations.
    enum Command
    {
        kNew = 0,
        kSave = 1,
        kExit = 2,
        kCut = 3,
        kCopy = 4,
        kPaste = 5,
        kDelete = 6,
        kCommitChanges = 7,
        kCancelChanges = 8,
    };

    wsEditToolWindow();
    // One never closed gives its Tree Editor and tool back.
    ~wsEditToolWindow() override;
    wsEditToolWindow(const wsEditToolWindow&) = delete;
    wsEditToolWindow& operator=(const wsEditToolWindow&) = delete;

    // Returns once the Tree Editor's parameters panel has been closed.
    bool open(wsWindow& parent);
    // Nothing when the answer to the changes question is Cancel, or when closed already.
    void close();
    void buildMenus();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    // Null once closed.
    wsTreeEditor* treeEditor() const { return m_treeEditor; }
    wsEditTool* tool() const { return m_tool; }
    bool isClosed() const { return m_closed; }
    // True while open() runs: the window must outlive it even when it closes meanwhile.
    bool isOpening() const { return m_opening; }

private:
    void giveBack();

    wsTreeEditor* m_treeEditor = nullptr; // the Tree Editor list's
    wsEditTool* m_tool = nullptr;         // the tool registry's
    bool m_closed = false;
    bool m_opening = false;
};
