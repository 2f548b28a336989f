// The marker editor's two modal dialogs over one marker's numbers: "Marker
// Editor" (one marker: its name, position, angles and type) and "Edit
// Multiple Markers" (a position offset, angles and a type for several). Each
// opens at the mouse pointer; OK reads the edits back (a field that is no
// number keeps its value, so an angle left at kNoAngle stays unset) and the
// type box's text as a resource name, and sets ok; Cancel changes nothing.
#pragma once

#include "core/geometry/geF44m.h"
#include "core/text/enName.h"
#include "editor/controls/wsUIDialog.h"
#include "editor/cursor/wsEditorCursor.h"
#include "framework/shell/wsMessageHandler.h"

class wsResourceNameList;

class wsMarkerDialog : public wsMessageHandler
{
public:
    static constexpr float kNoAngle = wsEditorCursor::kNoAngle;
    static constexpr int kMaxTypeLength = 255;
    static constexpr int kNoControl = -1;

    // Where a dialog keeps its fields.
    struct Layout
    {
        int resourceId;
        int name; // kNoControl when not shown
        int position[3];
        int pitch;
        int yaw;
        int roll;
        int type;
    };
    static const Layout kSingle;   // "Marker Editor"
    static const Layout kMultiple; // "Edit Multiple Markers": the position is an offset

    explicit wsMarkerDialog(const Layout& layout, const wsResourceNameList* catalogue = nullptr);

    // Shown without an owner; false when it could not be shown.
    bool run();
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;

    enName type;
    enName name;
    geF44m transform = geF44m::identity; // row 3: position, or the offset
    float pitch = 0.0f;                  // degrees
    float roll = 0.0f;
    float yaw = 0.0f;
    bool ok = false;
    wsUIDialog dialog;

private:
    void fill();
    void readBack();

    const Layout& m_layout;
    const wsResourceNameList* m_catalogue;
};
