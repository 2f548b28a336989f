// The behaviour an editor window puts on its cursor entity: while the
// editor's switch is on it takes camera 0 over and, each step, moves or
// turns the entities the editor has selected from the keyboard and
// joystick 0, orbits the camera about the focus, makes the selection blink
// and sends the editor its shortcut messages. Subclasses fill the display
// entities from the edited items and write changes back. Main thread only.
#pragma once

#include "editor/cursor/wsRampedValue.h"
#include "framework/entities/enAI.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "core/text/enName.h"

#include <cstdint>
#include <vector>

class enEntity;
class enJoystick;
class enKeyboard;

// The window system's handle, declared here so that the egg and marker
// cursors, which are engine classes, stay clear of the platform's headers.
namespace win32 {
enum class WindowHandle : std::uint32_t;
}

class wsEditorCursor : public enAI
{
public:
    // Messages to the notify window (the window system's message ids).
    static constexpr std::uint32_t kMsgInsert = 1025;
    static constexpr std::uint32_t kMsgDelete = 1026;
    static constexpr std::uint32_t kMsgNext = 1027;
    static constexpr std::uint32_t kMsgPrevious = 1028;
    static constexpr std::uint32_t kMsgRight = 1029;
    static constexpr std::uint32_t kMsgLeft = 1030;
    static constexpr std::uint32_t kMsgMoved = 1031;

    static constexpr float kStepTime = 1.0f / 30.0f;

    struct TurnRecord
    {
        geF3v pivot;
        float pitch = 0.0f;
        float roll = 0.0f;
        float yaw = 0.0f;
    };

    wsEditorCursor();
    ~wsEditorCursor() override = default;

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;

    virtual void storeToItems() {}
    virtual void loadFromItems() {}
    virtual void lookAtItem(int /*view*/, int /*index*/) {}
    virtual void buildEntities() {}

    // Counts the open editors in "Editing/EditorsOpen" and saves camera 0.
    void open();
    // Camera 0 gets the saved orientation back but sits at the origin.
    void close();
    // Every listed entity visible again, so no blink phase is left behind.
    void setSelection(const std::vector<std::uint8_t>& flags);
    void killEntities();
    void setDraw2d(bool on);
    void placeCamera(int view, const geF3v& point);

    // Rows 0 to 2 from pitch, yaw and roll in degrees; row 3 untouched.
    static void orientationFromAngles(float pitch, float yaw, float roll, geF44m& out);
    // The editors' dialogs show an angle left blank as this value.
    static constexpr float kNoAngle = 999.0f;
    // As above from a dialog's angles: a blank one reads 0, all three blank
    // leave out as it is.
    static void orientationFromDialogAngles(float pitch, float yaw, float roll, geF44m& out);
    // The joystick dead zone: 0 below 0.2, the rest stretched to [0, 1].
    static float deadZone(float axis);

    void setSwitchPath(enName path) { m_switchPath = path; }
    enName getSwitchPath() const { return m_switchPath; }
    void setEditMode(std::int32_t mode) { m_editMode = mode; }
    std::int32_t getEditMode() const { return m_editMode; }
    void setNotifyWindow(win32::WindowHandle window) { m_notifyWindow = window; }
    void setListName(enName name) { m_listName = name; }
    enName getListName() const { return m_listName; }
    enEntity* getCursorEntity() const { return m_cursorEntity; }
    void setCursorEntity(enEntity* entity) { m_cursorEntity = entity; }

    std::vector<enEntity*>& entities() { return m_entities; }
    const std::vector<std::uint8_t>& selection() const { return m_selection; }
    bool entitiesBuilt() const { return m_entitiesBuilt != 0; }
    // 0 on the steps at which the selection changes its blink state.
    std::int32_t blinkCounter() const { return m_blinkCounter; }
    void setEntitiesBuilt(bool built) { m_entitiesBuilt = built ? 1 : 0; }

    const geF44m& cameraMatrix() const { return m_cameraMatrix; }
    const geF3v& forwardDirection() const { return m_forward; }
    float cameraDistance() const { return m_cameraDistance; }
    float cameraYaw() const { return m_cameraYaw; }
    float cameraPitch() const { return m_cameraPitch; }
    const wsRampedValue& strafeRate() const { return m_moveRates[0]; }
    const wsRampedValue& verticalRate() const { return m_moveRates[1]; }
    const wsRampedValue& forwardRate() const { return m_moveRates[2]; }

private:
    enum class Group { CameraRates, MoveCursor, Turn, MoveSelection };

    void blink();
    Group chooseGroup(bool pixelLike);
    void readMoveInputs(bool fromKeys);
    void readTurnInputs(bool fromKeys);
    void handle3d();
    void handlePixels();
    void handleEn2d();
    void turnSelection(TurnRecord& record, bool en2dParts);
    bool pixelStep(int& dx, int& dy);
    geF3v moveOffset() const;
    bool advanceRates();
    void sendShortcuts();
    bool cursorEn2dDraw2d(bool wanted) const;
    void orbitCamera();
    geF3v focusPoint() const;
    bool arraysMatch() const;
    int firstSelected() const;
    void notify(std::uint32_t message);

    std::int32_t m_editMode = 0;
    enName m_switchPath;
    enJoystick* m_joystick = nullptr;
    enKeyboard* m_keyboard = nullptr;
    double m_stepTime = kStepTime;
    std::int32_t m_blinkCounter = 0;
    enEntity* m_cursorEntity = nullptr;
    std::vector<enEntity*> m_entities;
    std::uint8_t m_started = 0;
    TurnRecord m_turn3d;
    TurnRecord m_turn2d;
    wsRampedValue m_turnRates[3];   // pitch, yaw, roll
    geF3v m_forward;
    geF44m m_cameraMatrix = geF44m::identity;
    geF44m m_savedCamera = geF44m::identity;
    wsRampedValue m_moveRates[3];   // strafe, vertical, forward
    wsRampedValue m_cameraRates[3]; // yaw, pitch, zoom
    float m_cameraYaw = 0.0f;
    float m_cameraPitch = 0.0f;
    float m_cameraDistance = -10.0f;
    std::uint8_t m_entitiesBuilt = 0;
    enName m_listName;
    std::vector<std::uint8_t> m_selection;
    win32::WindowHandle m_notifyWindow{}; // none
};
