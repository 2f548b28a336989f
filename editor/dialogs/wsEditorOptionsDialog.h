// The modal "Editor Options" dialog over a copy of an editor's options. It
// opens at the mouse pointer; OK reads the fields back (a number field that
// does not parse keeps its value; a negative snap distance becomes 0) and sets
// ok to 1; Cancel leaves it 0. The caller copies the options back when ok is 1.
#pragma once

#include "editor/controls/wsUIDialog.h"
#include "editor/dialogs/wsEditorOptions.h"
#include "framework/shell/wsMessageHandler.h"

#include <cstdint>

class wsEditorOptionsDialog : public wsMessageHandler
{
public:
    static constexpr int kHeightOffset = 1101;
    static constexpr int kLockToTerrain = 1102;
    static constexpr int kAlignToNormal = 1103;
    static constexpr int kAxisX = 1104;
    static constexpr int kAxisY = 1105;
    static constexpr int kAxisZ = 1106;
    static constexpr int kSnapDistance = 1107;
    static constexpr int kSpacingX = 1108;
    static constexpr int kSpacingY = 1109;
    static constexpr int kSpacingZ = 1110;

    // Shown without an owner; returns when it has closed.
    void run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    wsEditorOptions options;
    std::uint8_t ok = 0;
    wsUIDialog dialog;

private:
    void fill();
    void readBack();
};
