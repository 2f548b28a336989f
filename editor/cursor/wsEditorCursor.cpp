/*
 * Steers the selected editor entities and camera 0 from keyboard and joystick, one fixed time step
 * per update. Each update returns all ramped rates to a zero input, lets at most one handler read
 * the devices and apply the current rates, then advances the rates, sends messages to the notify
 * window and, for 3D editing, rebuilds the camera. Selection flags and entity pointers are two
 * arrays paired by index, and only a flag of exactly 1 means selected. open and close set the
 * broker switch that update depends on, and save and restore the camera's orientation.
 */
#include "editor/cursor/wsEditorCursor.h"

#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/services/enInputDevices.h"
#include "framework/entities/enEntity.h"
#include "core/graphics/enImageBankData.h"
#include "platform/win32/Message.h"
#include "platform/win32/Types.h"
#include "render/model/wsDxModelBounds.h"

#include <algorithm>
#include <cmath>

namespace {

// Counts open editors across all cursors: open adds one and close takes one away.
constexpr const char* kEditorsOpenPath = "Editing/EditorsOpen";
// Gained per second, so reaching the limit of 10 units per second from rest takes two seconds.
constexpr float kMoveRise = 5.0f;
constexpr float kMoveLimit = 10.0f;
constexpr float kQuarterTurn = 1.5707964f;
constexpr float kHalfTurn = 3.1415927f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kDeadZone = 0.2f;
// 1 / (1 - 0.2), which brings a fully pushed axis back to 1 after the dead zone is subtracted.
constexpr float kDeadZoneStretch = 1.25f;
// Camera distances are negative, so this is the upper bound: -1 is nearest and -10 is farther
// away.
constexpr float kNearestCamera = -1.0f;
constexpr float kViewDistance = 10.0f;
constexpr int kBlinkPeriod = 5;
constexpr int kFastPixels = 8;
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;

// Joystick buttons and axes.
constexpr int kButtonDelete = 0;
constexpr int kButtonInsert = 2;
constexpr int kButtonMoveCursor = 4;
constexpr int kButtonTurn = 5;
constexpr int kButtonCamera = 6;
constexpr int kButtonNext = 12;
constexpr int kButtonRight = 13;
constexpr int kButtonPrevious = 14;
constexpr int kButtonLeft = 15;
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
constexpr int kAxisZ = 2;
constexpr int kAxisXRotation = 3;

// The limits are symmetric so that an input of 0, which aims at the middle of low and high, brings
// the rate to rest at 0.
void setRamp(wsRampedValue& rate, float riseAndFall, float limit)
{
    rate.riseRate = riseAndFall;
    rate.fallRate = riseAndFall;
    rate.high = limit;
    rate.low = -limit;
}

// Two opposite keys: the second one wins when both are held.
float keyPair(bool first, float firstValue, bool second, float secondValue)
{
    if (second)
        return secondValue;
    return first ? firstValue : 0.0f;
}

} // namespace

// Index 0, 1 and 2 mean sideways, height and forward for the move rates, pitch, yaw and roll for
// the turn rates, and yaw, pitch and distance for the camera rates. The camera's distance
// therefore ramps like a move and its angles like turns.
wsEditorCursor::wsEditorCursor() : enAI(enName("wsEditorCursor"))
{
    for (wsRampedValue& rate : m_moveRates)
        setRamp(rate, kMoveRise, kMoveLimit);
    for (wsRampedValue& rate : m_turnRates)
        setRamp(rate, kQuarterTurn, kQuarterTurn);
    setRamp(m_cameraRates[0], kQuarterTurn, kQuarterTurn);
    setRamp(m_cameraRates[1], kQuarterTurn, kQuarterTurn);
    setRamp(m_cameraRates[2], kMoveRise, kMoveLimit);
}

// The new cursor starts from the constructor's values; selection, entities and switch path are not
// carried over.
std::unique_ptr<enAI> wsEditorCursor::create() const
{
    return std::make_unique<wsEditorCursor>();
}

float wsEditorCursor::deadZone(float axis)
{
    const float size = std::fabs(axis);
    if (size < kDeadZone)
        return 0.0f;
    // Subtracting the zone first makes the input grow from 0 at its edge: 0.2 gives 0, 0.6 gives
    // 0.5 and 1 gives 1. The sign is put back afterwards.
    const float stretched = (size - kDeadZone) * kDeadZoneStretch;
    return axis < 0.0f ? -stretched : stretched;
}

// Takes degrees and writes rows 0 to 2 only, so a position already in out is kept. All angles at
// zero give the unit axes.
void wsEditorCursor::orientationFromAngles(float pitch, float yaw, float roll, geF44m& out)
{
    const float p = pitch * kDegreesToRadians;
    const float y = yaw * kDegreesToRadians;
    const float r = roll * kDegreesToRadians;
    const float sp = std::sin(p), cp = std::cos(p);
    const float sy = std::sin(y), cy = std::cos(y);
    const float sr = std::sin(r), cr = std::cos(r);
    out.setRow(0, {cy * cr - sr * sp * sy, -cp * sr, -(sy * cr + sr * sp * cy)});
    out.setRow(1, {cy * sr + sp * cr * sy, cp * cr, sp * cr * cy - sy * sr});
    out.setRow(2, {sy * cp, -sp, cy * cp});
}

// An angle equal to kNoAngle was not given. If none was given, out stays as it is; otherwise the
// ones left out count as 0, so a yaw of 90 alone turns exactly like 0, 90, 0. The test is for
// equality, so the marker value has to arrive unchanged.
void wsEditorCursor::orientationFromDialogAngles(float pitch, float yaw, float roll, geF44m& out)
{
    if (pitch == kNoAngle && yaw == kNoAngle && roll == kNoAngle)
        return;
    const auto angle = [](float degrees) { return degrees == kNoAngle ? 0.0f : degrees; };
    orientationFromAngles(angle(pitch), angle(yaw), angle(roll), out);
}

// Needs one close for each call: every open raises the shared count and replaces the saved camera
// with the current one.
void wsEditorCursor::open()
{
    enBroker& broker = enBroker::instance();
    broker.setBool(m_switchPath, true);
    const enName openPath(kEditorsOpenPath);
    const std::int32_t open = broker.isDefined(openPath) ? broker.getInt(openPath) + 1 : 1;
    broker.setInt(openPath, open);
    m_savedCamera = enCameraManager::instance().getCamera(0).current;
}

void wsEditorCursor::close()
{
    enBroker& broker = enBroker::instance();
    broker.setBool(m_switchPath, false);
    const enName openPath(kEditorsOpenPath);
    // Held at 0, so a close without a matching open can't make the count negative.
    broker.setInt(openPath, std::max(0, broker.getInt(openPath) - 1));
    geF44m& camera = enCameraManager::instance().getCamera(0).current;
    // Only the orientation rows come back. The position is set to the origin, not to where the
    // camera stood at open.
    for (int row = 0; row < 3; ++row)
        camera.setRow(row, m_savedCamera.row(row));
    camera.setPosition({0.0f, 0.0f, 0.0f});
}

// Shows every entity that has a flag, selected or not. blink flips visibility, so an entity
// deselected during its hidden phase would otherwise stay hidden. Both the 3D and the 2D part are
// shown, whichever one was blinking.
void wsEditorCursor::setSelection(const std::vector<std::uint8_t>& flags)
{
    // A caller may pass the cursor's own selection just to end the hidden phase; there is nothing
    // to copy then.
    if (&flags != &m_selection)
        m_selection = flags;
    const std::size_t count = std::min(m_selection.size(), m_entities.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        enEntity& entity = *m_entities[i];
        entity.get3d().flags |= en3d::kVisible;
        if (en2d* part = entity.get2d())
            part->flags |= en2d::kVisible;
    }
}

// The pointers are dropped right after the kill, so no later update reaches a killed entity
// through them. The selection flags stay, and until the entities are filled again to the same
// count arraysMatch keeps moves from running.
void wsEditorCursor::killEntities()
{
    for (enEntity* entity : m_entities)
        entity->kill();
    m_entities.clear();
}

void wsEditorCursor::setDraw2d(bool on)
{
    // The cursor entity is first set by an update with the switch on; without one the request is
    // dropped.
    if (m_cursorEntity)
        m_cursorEntity->get3d().draw2d = on ? 1 : 0;
}

// Puts the camera ten units from point on one of six sides. View 4 with point 1, 2, 3 gives the
// position -9, 2, 3 and a yaw of a quarter turn. A view outside 0 to 5 leaves the camera alone,
// but the cursor entity still goes to point.
void wsEditorCursor::placeCamera(int view, const geF3v& point)
{
    enCamera& camera = enCameraManager::instance().getCamera(0);
    struct View
    {
        float yaw;
        float pitch;
        geF3v offset;
    };
    static constexpr View kViews[] = {
        {0.0f, kQuarterTurn, {0.0f, kViewDistance, 0.0f}},
        {0.0f, -kQuarterTurn, {0.0f, -kViewDistance, 0.0f}},
        {0.0f, 0.0f, {0.0f, 0.0f, kViewDistance}},
        {-kHalfTurn, 0.0f, {0.0f, 0.0f, -kViewDistance}},
        {kQuarterTurn, 0.0f, {-kViewDistance, 0.0f, 0.0f}},
        {-kQuarterTurn, 0.0f, {kViewDistance, 0.0f, 0.0f}},
    };
    if (view >= 0 && view < static_cast<int>(std::size(kViews)))
    {
        const View& chosen = kViews[view];
        // The angles are stored because orbitCamera builds the orientation from them in a later
        // update; here only the camera's position is written.
        m_cameraYaw = chosen.yaw;
        m_cameraPitch = chosen.pitch;
        geF44m orientation = geF44m::identity;
        orientation.setRotation({0.0f, 1.0f, 0.0f}, m_cameraYaw);
        geF44m pitchTurn;
        // Pitch turns about the sideways axis as yaw has left it, so the yaw has to be in place
        // first.
        pitchTurn.setRotation(orientation.row(0), m_cameraPitch);
        geF44m::mulOrientation(orientation, pitchTurn, orientation);
        m_forward = orientation.row(2);
        camera.current.setPosition(point + chosen.offset);
    }
    m_cameraMatrix = camera.current;
    if (m_cursorEntity)
        m_cursorEntity->get3d().transform.setPosition(point);
}

// The order of the steps matters. Handlers use the rates as the previous update left them, so the
// first step of a key press moves nothing; advancing comes after, and the camera is built last,
// around the place the selection has just reached.
void wsEditorCursor::update(enEntity& entity)
{
    if (!enBroker::instance().getBool(m_switchPath))
        return;
    // Happens once, in the first update with the switch on. Entity, joystick and keyboard are kept
    // from then on, and the entity passed to later calls is not looked at.
    if (!m_started)
    {
        m_cursorEntity = &entity;
        m_started = 1;
        m_joystick = &enInputDevices::instance().getJoystick(0);
        m_keyboard = &enInputDevices::instance().getKeyboard();
    }
    blink();
    // A handler sets inputs only for the controls in use. The others must aim at 0 first, or a
    // released key would leave its rate running.
    for (wsRampedValue* rate : {&m_moveRates[0], &m_moveRates[1], &m_moveRates[2], &m_cameraRates[2],
             &m_cameraRates[1], &m_cameraRates[0], &m_turnRates[0], &m_turnRates[1], &m_turnRates[2]})
        rate->setInput(0.0f);
    m_stepTime = kStepTime;

    const bool draw2d = m_cursorEntity->get3d().draw2d != 0;
    if (m_editMode == 0)
    {
        if (draw2d)
            handlePixels();
        else
            handle3d();
    }
    else if (cursorEn2dDraw2d(true))
        handleEn2d();

    if (advanceRates())
        notify(kMsgMoved);
    sendShortcuts();
    // Left out for flat drawing, where the camera keeps its place while the selection moves in
    // pixels.
    if ((m_editMode == 0 && !draw2d) || (m_editMode == 1 && cursorEn2dDraw2d(false)))
        orbitCamera();
    // Clears the speed but not the input, and comes after this update's move. With a key still
    // held the rate starts to climb again from 0 in the next update.
    if (m_keyboard->isHomePressed())
        for (wsRampedValue& rate : m_moveRates)
            rate.current = 0.0f;
    m_blinkCounter = (m_blinkCounter + 1) % kBlinkPeriod;
}

// Without a 2D part the answer is false for either value of wanted, so neither handleEn2d nor the
// 2D case of orbitCamera runs.
bool wsEditorCursor::cursorEn2dDraw2d(bool wanted) const
{
    const en2d* part = m_cursorEntity->get2d();
    return part && (part->drawMode != en2d::kDrawIn3d) == wanted;
}

// Flips visibility when the counter is 0, which is every fifth update, so a selected entity is
// shown for five and hidden for five. Edit mode 0 flips the 3D part, other modes the 2D part if
// there is one.
void wsEditorCursor::blink()
{
    if (m_blinkCounter != 0 || m_selection.empty() || m_entities.empty())
        return;
    const std::size_t count = std::min(m_selection.size(), m_entities.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        if (m_selection[i] != 1)
            continue;
        enEntity& entity = *m_entities[i];
        if (m_editMode == 0)
            entity.get3d().flags ^= en3d::kVisible;
        else if (en2d* part = entity.get2d())
            part->flags ^= en2d::kVisible;
    }
}

// Picks one group per update, in a fixed order: camera, cursor, turn, then selection. Keypad 4 and
// 6 serve both camera and turning, and the modifier test separates them: with right shift held
// they no longer count as camera keys and fall through to Turn.
wsEditorCursor::Group wsEditorCursor::chooseGroup(bool /*pixelLike*/)
{
    enKeyboard& keys = *m_keyboard;
    const bool modifier = keys.isShiftHeld() || keys.isCtrlHeld();
    const bool cameraKey = keys.isKeypadDigitHeld(2) || keys.isKeypadDigitHeld(4) || keys.isKeypadDigitHeld(6) ||
                           keys.isKeypadDigitHeld(8) || keys.isKeypadDivideHeld() || keys.isKeypadMultiplyHeld();
    const bool moveKey = keys.isCharHeld('W') || keys.isCharHeld('S') || keys.isCharHeld('A') ||
                         keys.isCharHeld('D') || keys.isKeypadPlusHeld() || keys.isKeypadMinusHeld();
    const bool turnKey = keys.isCharHeld('W') || keys.isCharHeld('S') || keys.isCharHeld('A') ||
                         keys.isCharHeld('D') || keys.isKeypadDigitHeld(4) || keys.isKeypadDigitHeld(6);
    if (m_joystick->isButtonHeld(kButtonCamera) || (!modifier && cameraKey))
        return Group::CameraRates;
    if (m_joystick->isButtonHeld(kButtonMoveCursor) || (keys.isLeftShiftPressed() && moveKey))
        return Group::MoveCursor;
    if (m_joystick->isButtonHeld(kButtonTurn) || (keys.isRightShiftHeld() && turnKey))
        return Group::Turn;
    return Group::MoveSelection;
}

// Reads either the keys or the joystick, never a mix. Forward is negative along the camera's third
// row, so W gives -1 and S gives 1.
void wsEditorCursor::readMoveInputs(bool fromKeys)
{
    enKeyboard& keys = *m_keyboard;
    if (fromKeys)
    {
        m_moveRates[2].setInput(keyPair(keys.isCharHeld('W'), -1.0f, keys.isCharHeld('S'), 1.0f));
        m_moveRates[0].setInput(keyPair(keys.isCharHeld('A'), -1.0f, keys.isCharHeld('D'), 1.0f));
        m_moveRates[1].setInput(keyPair(keys.isKeypadPlusHeld(), 1.0f, keys.isKeypadMinusHeld(), -1.0f));
        return;
    }
    m_moveRates[0].setInput(deadZone(m_joystick->getAxis(kAxisX)));
    m_moveRates[1].setInput(-deadZone(m_joystick->getAxis(kAxisZ)));
    m_moveRates[2].setInput(deadZone(m_joystick->getAxis(kAxisY)));
}

// Inputs are pitch, yaw and roll in that order, again from one device only. Stick pitch is
// negated, so a negative Y axis acts like W.
void wsEditorCursor::readTurnInputs(bool fromKeys)
{
    enKeyboard& keys = *m_keyboard;
    if (fromKeys)
    {
        m_turnRates[0].setInput(keyPair(keys.isCharHeld('W'), 1.0f, keys.isCharHeld('S'), -1.0f));
        m_turnRates[1].setInput(keyPair(keys.isCharHeld('A'), 1.0f, keys.isCharHeld('D'), -1.0f));
        m_turnRates[2].setInput(keyPair(keys.isKeypadDigitHeld(4), -1.0f, keys.isKeypadDigitHeld(6), 1.0f));
        return;
    }
    m_turnRates[0].setInput(-deadZone(m_joystick->getAxis(kAxisY)));
    m_turnRates[1].setInput(deadZone(m_joystick->getAxis(kAxisX)));
    m_turnRates[2].setInput(deadZone(m_joystick->getAxis(kAxisXRotation)));
}

// World offset for one step. Forward follows the view with its height removed and its length
// restored, so a tilted camera neither lifts the selection nor slows it. Height uses the world's
// up axis. At the full rate of 10 one step covers a third of a unit.
geF3v wsEditorCursor::moveOffset() const
{
    const float step = static_cast<float>(m_stepTime);
    geF3v level = m_cameraMatrix.row(2);
    level.y = 0.0f;
    return normalised(level) * (m_moveRates[2].current * step) +
           geF3v{0.0f, m_moveRates[1].current * step, 0.0f} + m_cameraMatrix.row(0) * (m_moveRates[0].current * step);
}

void wsEditorCursor::handle3d()
{
    enKeyboard& keys = *m_keyboard;
    switch (chooseGroup(false))
    {
    case Group::CameraRates:
        if (m_joystick->isButtonHeld(kButtonCamera))
        {
            m_cameraRates[0].setInput(deadZone(m_joystick->getAxis(kAxisX)));
            m_cameraRates[1].setInput(-deadZone(m_joystick->getAxis(kAxisY)));
            m_cameraRates[2].setInput(deadZone(m_joystick->getAxis(kAxisZ)));
        }
        else
        {
            m_cameraRates[1].setInput(keyPair(keys.isKeypadDigitHeld(2), -1.0f, keys.isKeypadDigitHeld(8), 1.0f));
            m_cameraRates[0].setInput(keyPair(keys.isKeypadDigitHeld(4), 1.0f, keys.isKeypadDigitHeld(6), -1.0f));
            m_cameraRates[2].setInput(keyPair(keys.isKeypadDivideHeld(), -1.0f, keys.isKeypadMultiplyHeld(), 1.0f));
        }
        return;
    case Group::MoveCursor:
        readMoveInputs(!m_joystick->isButtonHeld(kButtonMoveCursor));
        // The shift lasts only until an update moves the selection again, since that puts the
        // cursor entity back on the first selected one.
        if (!m_selection.empty())
        {
            geF44m& transform = m_cursorEntity->get3d().transform;
            transform.setPosition(transform.position() + moveOffset());
        }
        return;
    case Group::Turn:
        readTurnInputs(!m_joystick->isButtonHeld(kButtonTurn));
        turnSelection(m_turn3d, false);
        return;
    case Group::MoveSelection:
        break;
    }
    const bool modifier = keys.isShiftHeld() || keys.isCtrlHeld();
    const bool moveKey = keys.isCharHeld('W') || keys.isCharHeld('S') || keys.isCharHeld('A') ||
                         keys.isCharHeld('D') || keys.isKeypadPlusHeld() || keys.isKeypadMinusHeld();
    // Keys win over the stick. With shift or ctrl held the letters belong to other commands, so
    // the stick is read instead.
    readMoveInputs(!modifier && moveKey);
    // The loop below runs over all entities and indexes the flags with the same number, so unequal
    // sizes must stop here.
    if (!arraysMatch())
        return;
    // Computed once, so all selected entities shift by the same amount and keep their places
    // relative to each other.
    const geF3v offset = moveOffset();
    for (std::size_t i = 0; i < m_entities.size(); ++i)
    {
        if (m_selection[i] != 1)
            continue;
        geF44m& transform = m_entities[i]->get3d().transform;
        transform.setPosition(transform.position() + offset);
    }
    // The cursor entity follows the first selected one, and focusPoint starts from it.
    const int first = firstSelected();
    if (first >= 0)
        m_cursorEntity->get3d().transform.setPosition(m_entities[first]->get3d().transform.position());
}

void wsEditorCursor::turnSelection(TurnRecord& record, bool en2dParts)
{
    record.pitch = m_turnRates[0].current;
    record.yaw = m_turnRates[1].current;
    record.roll = m_turnRates[2].current;
    geF44m turn = geF44m::identity;
    orientationFromAngles(record.pitch, record.yaw, record.roll, turn);
    turn.setPosition(record.pivot);
    const std::size_t count = std::min(m_selection.size(), m_entities.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        if (m_selection[i] != 1)
            continue;
        if (!en2dParts)
        {
            geF44m& transform = m_entities[i]->get3d().transform;
            geF44m::mulOrientation(transform, turn, transform);
        }
        else if (en2d* part = m_entities[i]->get2d())
        {
            geF44m::mulOrientation(part->matrix, turn, part->matrix);
            // Keeps the matrix's corner element at 1 whatever the product wrote there.
            part->matrix.m[3][3] = 1.0f;
        }
    }
}

// Gives the step in whole pixels and returns whether it may be applied. D with space gives 8, 0
// and S alone gives 0, -1. Keypad plus and minus count as move keys, so while only they are held
// the stick is ignored and the step is 0.
bool wsEditorCursor::pixelStep(int& dx, int& dy)
{
    enKeyboard& keys = *m_keyboard;
    dx = 0;
    dy = 0;
    const bool modifier = keys.isShiftHeld() || keys.isCtrlHeld();
    const bool moveKey = keys.isCharHeld('W') || keys.isCharHeld('S') || keys.isCharHeld('A') ||
                         keys.isCharHeld('D') || keys.isKeypadPlusHeld() || keys.isKeypadMinusHeld();
    if (!modifier && moveKey)
    {
        dy = static_cast<int>(keyPair(keys.isCharHeld('W'), 1.0f, keys.isCharHeld('S'), -1.0f));
        dx = static_cast<int>(keyPair(keys.isCharHeld('A'), -1.0f, keys.isCharHeld('D'), 1.0f));
    }
    else
    {
        const float x = deadZone(m_joystick->getAxis(kAxisX));
        const float y = deadZone(m_joystick->getAxis(kAxisY));
        // Only the sign of the stick counts: any push beyond the dead zone is one full pixel.
        dx = x < 0.0f ? -1 : (x > 0.0f ? 1 : 0);
        dy = y > 0.0f ? -1 : (y < 0.0f ? 1 : 0);
    }
    if (keys.isSpaceHeld())
    {
        dx *= kFastPixels;
        dy *= kFastPixels;
    }
    // Written over the ramp after its direction was chosen from a zero input. The next update
    // finds a value such as 8 with a target of 0, sets a direction, and so advanceRates reports a
    // change.
    m_moveRates[0].current = static_cast<float>(dx);
    m_moveRates[1].current = static_cast<float>(dy);
    m_moveRates[2].current = 0.0f;
    return arraysMatch();
}

// Camera and cursor controls do nothing in pixel mode, but choosing them still keeps the selection
// from moving.
void wsEditorCursor::handlePixels()
{
    const Group group = chooseGroup(true);
    if (group == Group::CameraRates || group == Group::MoveCursor)
        return;
    if (group == Group::Turn)
    {
        readTurnInputs(!m_joystick->isButtonHeld(kButtonTurn));
        turnSelection(m_turn3d, false);
        return;
    }
    int dx = 0;
    int dy = 0;
    if (!pixelStep(dx, dy))
        return;
    for (std::size_t i = 0; i < m_entities.size(); ++i)
    {
        if (m_selection[i] != 1)
            continue;
        geF44m& transform = m_entities[i]->get3d().transform;
        geF3v position = transform.position();
        // Both edges are allowed values: 639 with a step of 8 ends at 640. The depth is flattened
        // to 0 on every pixel move, even one of 0 pixels.
        position.x = std::clamp(position.x + static_cast<float>(dx), 0.0f, kScreenWidth);
        position.y = std::clamp(position.y + static_cast<float>(dy), 0.0f, kScreenHeight);
        position.z = 0.0f;
        transform.setPosition(position);
    }
    const int first = firstSelected();
    if (first >= 0)
        m_cursorEntity->get3d().transform.setPosition(m_entities[first]->get3d().transform.position());
}

void wsEditorCursor::handleEn2d()
{
    const Group group = chooseGroup(true);
    if (group == Group::CameraRates || group == Group::MoveCursor)
        return;
    if (group == Group::Turn)
    {
        readTurnInputs(!m_joystick->isButtonHeld(kButtonTurn));
        turnSelection(m_turn2d, true);
        return;
    }
    int dx = 0;
    int dy = 0;
    if (!pixelStep(dx, dy))
        return;
    for (std::size_t i = 0; i < m_entities.size(); ++i)
    {
        en2d* part = m_entities[i]->get2d();
        if (m_selection[i] != 1 || !part)
            continue;
        // Stays 0 when there is no image bank or no frame 0; the position itself is then limited
        // to the screen.
        float width = 0.0f;
        float height = 0.0f;
        if (const enImageBankData* bank = part->getImageBankData())
            if (const enImageBankData::Frame* frame = bank->findFrame(0))
            {
                width = static_cast<float>(frame->size.width);
                height = static_cast<float>(frame->size.height);
            }
        geF3v position = part->matrix.position();
        // The right limit leaves room for the image: a width of 64 stops it at 576. An image wider
        // than the screen makes that limit negative, and taking the maximum last then settles on
        // 0, where std::clamp would need ordered bounds.
        position.x = std::max(std::min(position.x + static_cast<float>(dx), kScreenWidth - width), 0.0f);
        position.y = std::max(std::min(position.y + static_cast<float>(dy), kScreenHeight - height), 0.0f);
        position.z = 0.0f;
        part->matrix.setRow(3, position);
    }
}

// Returns whether at least one rate was still on its way to its target. A rate already there has
// direction 0 and doesn't count, even if its value isn't 0. Camera and turn rates count like the
// move rates.
bool wsEditorCursor::advanceRates()
{
    const float step = static_cast<float>(m_stepTime);
    bool moved = false;
    for (wsRampedValue* rate : {&m_moveRates[0], &m_moveRates[1], &m_moveRates[2], &m_cameraRates[0],
             &m_cameraRates[2], &m_cameraRates[1], &m_turnRates[0], &m_turnRates[2], &m_turnRates[1]})
    {
        if (rate->direction == 0)
            continue;
        rate->advance(step);
        moved = true;
    }
    return moved;
}

// Tests presses, not held keys, so a key kept down sends its message once. Several messages can go
// out in one update, in this order.
void wsEditorCursor::sendShortcuts()
{
    enKeyboard& keys = *m_keyboard;
    enJoystick& pad = *m_joystick;
    if (pad.isButtonPressed(kButtonInsert) || keys.isInsertPressed())
        notify(kMsgInsert);
    if (pad.isButtonPressed(kButtonDelete) || keys.isDeletePressed())
        notify(kMsgDelete);
    if (pad.isButtonPressed(kButtonLeft) || (keys.isCtrlHeld() && keys.isCharPressed('A')))
        notify(kMsgLeft);
    if (pad.isButtonPressed(kButtonRight) || (keys.isCtrlHeld() && keys.isCharPressed('D')))
        notify(kMsgRight);
    if (pad.isButtonPressed(kButtonPrevious) || (keys.isCtrlHeld() && keys.isCharPressed('S')))
        notify(kMsgPrevious);
    if (pad.isButtonPressed(kButtonNext) || (keys.isCtrlHeld() && keys.isCharPressed('W')))
        notify(kMsgNext);
}

// Rebuilds the orientation from the stored angles on each call, so rounding doesn't pile up in the
// matrix. The rates were advanced just before, so their new values apply here.
void wsEditorCursor::orbitCamera()
{
    const float step = static_cast<float>(m_stepTime);
    // A positive rate moves away: at 5, one step takes a distance of -10 to about -10.17.
    m_cameraDistance -= m_cameraRates[2].current * step;
    m_cameraPitch += m_cameraRates[1].current * step;
    m_cameraYaw += m_cameraRates[0].current * step;

    m_cameraMatrix = geF44m::identity;
    m_cameraMatrix.setRotation({0.0f, 1.0f, 0.0f}, m_cameraYaw);
    geF44m pitchTurn;
    pitchTurn.setRotation(m_cameraMatrix.row(0), m_cameraPitch);
    geF44m::mulOrientation(m_cameraMatrix, pitchTurn, m_cameraMatrix);
    m_forward = m_cameraMatrix.row(2);

    enCamera& camera = enCameraManager::instance().getCamera(0);
    camera.current = m_cameraMatrix;
    camera.current.setPosition(focusPoint());
    // Copied before the dolly, so the stored matrix holds the focus point as its position and not
    // the camera's place. moveOffset reads its rows in the next update.
    m_cameraMatrix = camera.current;
    // A distance of -0.4 is put back to -1 before use, so the camera can't reach or pass the
    // focus.
    m_cameraDistance = std::min(m_cameraDistance, kNearestCamera);
    camera.dolly(m_cameraDistance);
}

// The cursor entity's position, moved to the middle of the first selected entity's bounding box
// when it has one. A box from 0, 0, 0 to 2, 4, 2 on an unturned entity adds 1, 2, 1. With no
// selection or no bounds the position is used as it is.
geF3v wsEditorCursor::focusPoint() const
{
    geF3v focus = m_cursorEntity->get3d().transform.position();
    const int first = firstSelected();
    if (first < 0)
        return focus;
    en3d& part = m_entities[first]->get3d();
    if (const wsDxModelBounds* bounds = part.getBounds())
    {
        geF44m orientation = part.transform;
        // Clears the position so that the centre is only turned; the place is already in focus and
        // would be added twice.
        orientation.setPosition({0.0f, 0.0f, 0.0f});
        geF3v centre;
        transformPointMatrix44(orientation, (bounds->boxMinimum + bounds->boxMaximum) * 0.5f, centre);
        focus += centre;
    }
    return focus;
}

// Two empty arrays don't match either, so handlers stop early when nothing can be selected.
bool wsEditorCursor::arraysMatch() const
{
    return !m_selection.empty() && m_selection.size() == m_entities.size();
}

// Searches only indices both arrays have, so the result is a valid index into either one; -1 means
// nothing is selected.
int wsEditorCursor::firstSelected() const
{
    const std::size_t count = std::min(m_selection.size(), m_entities.size());
    for (std::size_t i = 0; i < count; ++i)
        if (m_selection[i] == 1)
            return static_cast<int>(i);
    return -1;
}

// The send returns only after the window has handled the message, so its handler runs in the
// middle of update. With no window set the message is dropped.
void wsEditorCursor::notify(std::uint32_t message)
{
    if (m_notifyWindow != win32::WindowHandle::None)
        win32::sendMessage(m_notifyWindow, message, 0, 0);
}
