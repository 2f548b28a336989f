// A dialog of the program's resources driven through its controls' ids. One
// dialog procedure routes every message to the handler given at creation: it
// stores the handler in the dialog's user value at the init message (the
// wrapper already holds the dialog's handle by then) and always answers
// FALSE, so the default processing follows and handlers end their dialogs
// themselves. Every call by id does nothing and reports failure when the
// dialog has no control of that id.
#pragma once

#include "framework/shell/wsWindow.h"

#include <cstdint>

class wsUIDialog : public wsWindow
{
public:
    static constexpr int kTextReadLimit = 100; // the number reads' buffer, terminator included
    static constexpr int kEmptyReadLimit = 19; // isEmpty reads at most 18 characters

    // Modal: returns when the dialog has ended, result holding what
    // endDialog was given; false and -1 when it cannot be shown, after a
    // warning box without owner (caption "wsUIDialog") with the system's
    // text of the reason. Modeless: true once the dialog exists. Only the low
    // 16 bits of the resource id count; result may be null.
    bool create(wsMessageHandler* handler, const wsWindow* parent, int resourceId, bool modal, int* result);
    void endDialog(int result);

    win32::WindowHandle getItem(int id) const;
    bool isChecked(int id) const;
    int getCheck(int id) const; // 0, 1, 2; -1 when absent
    void setCheck(int id, bool on);
    void setCheckState(int id, int state);
    void enable(int id, bool on);
    bool getText(int id, char* buffer, int max) const;
    bool setText(int id, const char* text);
    void clearText(int id);
    bool isEmpty(int id) const;
    // 1 and the value when the text begins with a number ("%f", "%d"; for a
    // float a finite one), else 0 and the value untouched; a typed text that
    // is refused is told in an error box (wsWindow::readFloatField).
    int getFloat(int id, float& value) const;
    // As getFloat, for a size: a number that is not positive (zero, negative,
    // too small to be a normal float) is refused too.
    int getPositiveFloat(int id, float& value) const;
    int getInt(int id, std::int32_t& value) const;
    void setFloat(int id, float value);
    void setInt(int id, int value);
    void setFocus(int id);
    void show(int id, bool on);
    void moveItem(int id, int x, int y);
    void resizeItem(int id, int width, int height);
    void setItemWidth(int id, int width);
    // In the dialog's client area; 0, 0 when absent.
    void getItemPosition(int id, int& x, int& y) const;
    void getItemSize(int id, int& width, int& height) const;

private:
    static win32::Result dialogProcedure(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                         win32::LParam lParam);
};
