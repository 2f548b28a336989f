/*
 * Holds the behaviour that the frontend's buttons have in common. A button's update hands its
 * paths to navigate(), which spends the pending event, and its state to show(), which sets the
 * text button, the pulser and the 2D part. The pulse counter belongs to the caller, so each button
 * keeps its own phase. The enabled and pulser values in the broker are shared by the buttons, so
 * the active one sets them again as it updates.
 */
#include "game/frontend/buttons/gaFrontendButtonLook.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUINavigation.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/playback/enSoundManager.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

#include <algorithm>
#include <cmath>

namespace
{
using gaFrontendSharedNames::kEnabledPath;
constexpr const char* kPulserVisiblePath = "Frontend/ButtonPulser/Visible";
constexpr const char* kPulserPositionPath = "Frontend/ButtonPulser/Position";
using gaFrontendSharedNames::kClickSound;
constexpr const char* kUpKey = "Up Path";
constexpr const char* kRightKey = "Right Path";
constexpr const char* kDownKey = "Down Path";
constexpr const char* kLeftKey = "Left Path";
constexpr float kPulseRate = 0.1f;  // radians per step
constexpr float kPulseDepth = 0.2f;
constexpr float kPulseMiddle = 0.9f;
constexpr float kDisabledCaption[4] = {0.9f, 0.9f, 0.9f, 0.5f};
}

void gaFrontendButtonLook::readPaths(const enParamNode& node, enUINavigation& navigation, bool sideways)
{
    // Gathered in locals because set() takes all four at once; without sideways, an earlier left
    // and right are overwritten with 0.
    std::int32_t up = 0, right = 0, down = 0, left = 0;
    node.getInt(kUpKey, up);
    node.getInt(kDownKey, down);
    if (sideways)
    {
        node.getInt(kRightKey, right);
        node.getInt(kLeftKey, left);
    }
    navigation.set(up, right, down, left);
}

void gaFrontendButtonLook::writePaths(enParamNode& node, const enUINavigation& navigation, bool sideways)
{
    node.setInt(kUpKey, navigation.up);
    if (sideways)
        node.setInt(kRightKey, navigation.right);
    node.setInt(kDownKey, navigation.down);
    if (sideways)
        node.setInt(kLeftKey, navigation.left);
}

// Meant for the active button alone, since the event is consumed even when the path is 0. A button
// that has just become active and is updated later in the same step then finds control 0, so one
// press moves the focus once.
void gaFrontendButtonLook::navigate(const enUINavigation& navigation)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    const std::int32_t event = ui.getControl();
    std::int32_t path = 0;
    switch (event)
    {
    case gaFrontendScreenController::kEventDown: path = navigation.down; break;
    case gaFrontendScreenController::kEventLeft: path = navigation.left; break;
    case gaFrontendScreenController::kEventRight: path = navigation.right; break;
    case gaFrontendScreenController::kEventUp: path = navigation.up; break;
    default: break;
    }
    if (path != 0)
    {
        ui.setActive(path);
        playSound(kClickSound);
    }
    // Copied before control is cleared, and for events other than the four directions too.
    enBroker::instance().setInt(ui.lastControlKey(), event);
    ui.setControl(0);
}

float gaFrontendButtonLook::pulse(std::int32_t& counter)
{
    // 360 goes to 361, which is past the limit and becomes 0, so the result stays within 0 to 360.
    if (++counter > kPulseSteps)
        counter = 0;
    // The sine swings the value between 0.7 and 1.1, and the top is cut at 1. Step 0 gives 0.9,
    // step 16 reaches about 1.1 and so gives 1, step 47 gives about 0.7.
    return std::min(1.0f, std::sin(static_cast<float>(counter) * kPulseRate) * kPulseDepth + kPulseMiddle);
}

void gaFrontendButtonLook::setPulserVisible(bool visible)
{
    enBroker::instance().setBool(enName(kPulserVisiblePath), visible);
}

void gaFrontendButtonLook::show(enEntity& entity, bool enabled, bool active, bool pulsing, float alpha)
{
    // Without a 2D part nothing changes, not even the text button's face.
    en2d* part = entity.get2d();
    if (!part)
        return;
    if (enabled)
    {
        showFace(entity, active ? kImageActive : kImageNormal, true);
        // Only turns the pulser on. Hiding it is left to the active button's update, because an
        // inactive button that hid it here would take it from the active one.
        if (active && pulsing)
        {
            setPulserVisible(true);
            const geF3v position = part->matrix.position();
            enBroker::instance().setVector3(enName(kPulserPositionPath), position);
        }
    }
    else
    {
        showFace(entity, active ? kImageDisabledActive : kImageDisabled, false);
    }
    part->colour = geF4v(1.0f, 1.0f, 1.0f, alpha);
    part->raiseAppearanceRevision();
}

void gaFrontendButtonLook::showFace(enEntity& entity, std::int32_t image, bool enabled)
{
    enUITextButtonAI* face = textButton(entity);
    if (!face)
        return;
    face->setImageIndex(image);
    if (enabled)
        face->setTextColour(1.0f, 1.0f, 1.0f, 1.0f);
    else
        face->setTextColour(kDisabledCaption[0], kDisabledCaption[1], kDisabledCaption[2], kDisabledCaption[3]);
}

void gaFrontendButtonLook::setEnabled(bool enabled)
{
    enBroker::instance().setBool(enName(kEnabledPath), enabled);
}

enUITextButtonAI* gaFrontendButtonLook::textButton(const enEntity& entity)
{
    // The cast gives null when slot 0 holds another kind of AI, so callers test the result before
    // using it.
    return dynamic_cast<enUITextButtonAI*>(entity.getAI(0));
}

void gaFrontendButtonLook::playSound(const char* sound)
{
    enSoundManager::instance().playSound(enName(sound));
}
