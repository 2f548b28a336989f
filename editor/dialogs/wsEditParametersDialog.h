// A list of named, typed values (a broker-shaped value list) shown as a
// scrolling grid in the modal dialog 1097: one row per value, a right-aligned
// label with edit boxes, or one check box for a Bool. OK writes the edited
// values back into the same list and sends WM_USER+11 to the notify window;
// Cancel and the close box send WM_USER+10; both before the dialog ends. At
// most 500 grid controls, made once at set-up and reused by every run; a value
// whose controls would not all fit is left out and keeps its value.
#pragma once

#include "editor/controls/wsUIDialog.h"
#include "framework/shell/enArea2d.h"
#include "framework/shell/wsMessageHandler.h"
#include "framework/shell/wsWindow.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class enBroker;
class enXmlData;

class wsEditParametersDialog : public wsMessageHandler
{
public:
    static constexpr int kMaxControls = 500;
    static constexpr win32::MessageId kNotifyCancel = win32::message::user + 10;
    static constexpr win32::MessageId kNotifyOk = win32::message::user + 11;
    static constexpr int kScrollMax = 1000;
    static constexpr int kPaneWidth = 550;
    static constexpr int kPaneHeight = 300;
    static constexpr int kMaxStringLength = 255;

    wsEditParametersDialog() = default;
    ~wsEditParametersDialog() override;
    wsEditParametersDialog(const wsEditParametersDialog&) = delete;
    wsEditParametersDialog& operator=(const wsEditParametersDialog&) = delete;

    // Makes the pane object, the dialog wrapper and the control wrappers.
    void setUp();
    // The values shown (owned by the caller) and the window told of the ending (or none).
    void setValues(enBroker* values, win32::WindowHandle notify);
    // Shown without an owner; returns when it has ended.
    bool run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    // For the owner and tests.
    bool isSetUp() const { return m_setUp; }
    wsUIDialog* dialog() { return m_dialog.get(); }
    wsWindow* pane() { return m_pane.get(); }
    const wsWindow* control(int index) const;
    int controlCount() const { return m_controlCount; }
    int contentWidth() const { return m_contentWidth; }
    int contentHeight() const { return m_contentHeight; }
    int horizontalPosition() const { return m_horizontalPosition; }
    int verticalPosition() const { return m_verticalPosition; }
    // The dialog units of the last layout, in pixels (0 before the first).
    int horizontalUnit() const { return m_h; }
    int verticalUnit() const { return m_v; }

private:
    using Visit = std::function<void(enXmlData& value, int firstControl)>;

    // Every value that has controls and whose controls fit, in list order, with the index of its first control.
    void forEachShown(const Visit& visit);
    void createControls();
    void createRow(enXmlData& value, int first);
    void layOut();
    void readBack();
    void end(bool accepted);
    void scrollHorizontally(int position);
    void scrollVertically(int position);
    void scroll(bool vertical, int position);
    void onScroll(bool vertical, win32::WParam wParam);
    void takeUnits();

    int m_h = 0; // horizontal dialog unit, pixels
    int m_v = 0; // vertical unit: a quarter of the base height
    std::unique_ptr<wsWindow> m_pane;
    bool m_setUp = false;
    std::unique_ptr<wsUIDialog> m_dialog;
    std::array<std::unique_ptr<wsWindow>, kMaxControls> m_controls;
    int m_controlCount = 0;
    int m_horizontalPosition = 0; // [0, 1000]
    int m_verticalPosition = 0;
    int m_lastHorizontal = 0;
    int m_lastVertical = 0;
    enBroker* m_values = nullptr;
    win32::WindowHandle m_notify = win32::WindowHandle::None;
    bool m_controlsCreated = false;
    enArea2d m_place;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
};
