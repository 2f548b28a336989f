// The Tree Editor window an EditTool window opens: the tool tree on the left
// (up to 300 pixels wide), a 200-pixel list right of it and a right pane from
// x 500, all the client area's height, with both scroll bars; on opening it
// runs the parameters panel (the "Edit Parameters" dialog) with no values.
// The close box is its owner's to handle; menu commands stop here. It owns
// the records its tree's items carry and frees them with the tree.
#pragma once

#include "core/broker/enBroker.h"
#include "editor/controls/wsUIListView.h"
#include "editor/controls/wsUITreeView.h"
#include "editor/controls/wsWindowPlacement.h"
#include "editor/dialogs/wsEditParametersDialog.h"
#include "editor/tools/wsEditToolItem.h"
#include "framework/shell/enArea2d.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

#include <memory>
#include <vector>

class wsTreeEditor : public wsMessageHandler
{
public:
    static constexpr int kScrollMax = 1000;

    // The three panes of a client area of that size.
    struct Panes
    {
        enArea2d tree;
        enArea2d list;
        enArea2d right;
    };
    static Panes panesFor(int width, int height);

    wsTreeEditor();
    ~wsTreeEditor() override;
    wsTreeEditor(const wsTreeEditor&) = delete;
    wsTreeEditor& operator=(const wsTreeEditor&) = delete;

    // Raises an open window; otherwise makes it over the parent, with the owner
    // told of the close box. Returns once the parameters panel has been closed.
    bool open(wsWindow* parent, wsMessageHandler* owner);
    // Keeps the placement for a later opening, then destroys the windows.
    void close();
    bool isOpen() const { return m_window.handle() != win32::WindowHandle::None; }
    void bringToFront();
    // The previous right pane object goes; the window is shown and laid out.
    void setRightPane(std::unique_ptr<wsWindow> window);
    void setTitle(const char* text);
    void layout();
    // A scroll bar's request (its message's first parameter), vertical or not.
    void scrollBy(bool vertical, win32::WParam code);
    // Clamped to 0..1000; the panes move by the change.
    void setHScroll(int position);
    void setVScroll(int position);
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    // Takes a record for an item of the tree; it lives until the tree closes.
    const wsEditToolItem* adoptItem(std::unique_ptr<wsEditToolItem> item);

    // True while open() runs: the editor must outlive it even when it closes meanwhile.
    bool isOpening() const { return m_opening; }
    wsWindow& window() { return m_window; }
    wsUITreeView& tree() { return m_tree; }
    wsUIListView& list() { return m_list; }
    wsWindow* rightPane() { return m_rightPane.get(); }
    wsEditParametersDialog& parameters() { return *m_parameters; }
    const wsWindowPlacement& placement() const { return m_placement; }
    int hScroll() const { return m_hScroll; }
    int vScroll() const { return m_vScroll; }
    int itemCount() const { return static_cast<int>(m_items.size()); }

private:
    bool createWindows(wsWindow* parent);
    void fillList();
    void runParameters();
    // The bar's new position, then the panes moved by the change.
    void scroll(bool vertical, int position);

    wsWindowPlacement m_placement;
    std::unique_ptr<wsWindow> m_rightPane;
    int m_hScroll = 0; // 0..1000
    int m_vScroll = 0;
    wsMessageHandler* m_owner = nullptr;
    wsWindow m_window;
    wsUITreeView m_tree;
    wsUIListView m_list;
    std::unique_ptr<wsEditParametersDialog> m_parameters;
    enBroker m_noValues; // what the parameters panel shows: nothing
    std::vector<std::unique_ptr<wsEditToolItem>> m_items;
    bool m_opening = false;
};
