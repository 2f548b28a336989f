// The small modal "Edit Name" dialog: the caller puts a name in, runs it and
// reads back whether it ended with OK and the name it holds. It opens with its
// top-left corner at the mouse pointer.
#pragma once

#include "core/text/enName.h"
#include "editor/controls/wsUIDialog.h"
#include "framework/shell/wsMessageHandler.h"

class wsEditNameDialog : public wsMessageHandler
{
public:
    static constexpr int kNameField = 1100;
    static constexpr int kMaxNameLength = 255;

    // The result of wsUIDialog::create; returns when the dialog has ended.
    bool run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    wsUIDialog dialog;
    enName name;           // set by the caller; the entered text after OK
    bool accepted = false; // the dialog ended with OK
};
