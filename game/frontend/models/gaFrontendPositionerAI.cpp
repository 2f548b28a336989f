/*
 * Writes a position, three angles and a scale into the entity's matrix, but only when something
 * changed. Reading parameters marks the placement as dirty, and a pad nudge changes the same
 * values directly; either makes update() rebuild the matrix from scratch. Otherwise the matrix is
 * left alone, and while the editors are open the pad is not read either.
 */
#include "game/frontend/models/gaFrontendPositionerAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/services/enInputDevices.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/frontend/models/gaFrontendModelTurn.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"

namespace
{
using gaFrontendSharedNames::kPositionKey;
constexpr const char* kRotationKey = "Rotation";
constexpr const char* kScaleKey = "Scale";
constexpr float kTurnStep = 0.0349f; // radians, about 2 degrees
// Applied once per update, so a d-pad button held for three steps moves the model three units.
constexpr float kMoveStep = 1.0f;
constexpr float kScaleStep = 1.0f;

// Buttons of the standard pad.
constexpr int kPadUp = 12;
constexpr int kPadRight = 13;
constexpr int kPadDown = 14;
constexpr int kPadLeft = 15;
constexpr int kScaleDownButton = 5; // right trigger
constexpr int kScaleUpButton = 7;   // right shoulder
constexpr int kFaceTop = 0;
constexpr int kFaceRight = 1;
constexpr int kFaceBottom = 2;
constexpr int kFaceLeft = 3;
}

gaFrontendPositionerAI::gaFrontendPositionerAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendPositionerAI::create() const
{
    return std::make_unique<gaFrontendPositionerAI>();
}

// nudge() changes these same members, so a placement adjusted with the pad is written out as it
// stands now.
std::unique_ptr<enXmlElement> gaFrontendPositionerAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setVector3(kPositionKey, m_position);
    node.setVector3(kRotationKey, m_rotation);
    node.setFloat(kScaleKey, m_scale);
    return element;
}

void gaFrontendPositionerAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getVector3(kPositionKey, m_position);
    node.getVector3(kRotationKey, m_rotation);
    node.getFloat(kScaleKey, m_scale);
    // Makes the next update place the model again, even if the values are the same as before.
    m_dirty = true;
}

void gaFrontendPositionerAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    // The pad is asked first on each update, dirty or not, so a nudge in the first update is
    // already part of the first placement.
    const bool nudged = m_padControl && nudge();
    if (!nudged && !m_dirty)
        return;
    // Only the 3 by 3 rotation part is scaled, so a position of (5, 6, 7) stays the same under a
    // scale of 2. The scale starts at 0, so without a Scale parameter the model collapses to a
    // point.
    geF44m& matrix = entity.get3d().transform;
    matrix = gaFrontendModelTurn::rotation(m_rotation.x, m_rotation.y, m_rotation.z);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            matrix.m[row][column] *= m_scale;
    matrix.setPosition(m_position);
    m_dirty = false;
}

// Changes one value at most per update and returns whether it did, which tells update() to rebuild
// the matrix. Moving and scaling repeat while a button is held; turning needs a press.
bool gaFrontendPositionerAI::nudge()
{
    enJoystick& pad = enInputDevices::instance().getJoystick(0);
    // The d-pad's numbers run up to 15, so a pad with fewer than 16 buttons is not read at all.
    if (pad.getButtonCount() < kPadButtons)
        return false;
    // The first button that applies wins.
    if (pad.isButtonHeld(kPadUp))
        m_position.y += kMoveStep;
    else if (pad.isButtonHeld(kPadDown))
        m_position.y -= kMoveStep;
    else if (pad.isButtonHeld(kPadLeft))
        m_position.x -= kMoveStep;
    else if (pad.isButtonHeld(kPadRight))
        m_position.x += kMoveStep;
    else if (pad.isButtonHeld(kScaleDownButton))
        m_scale -= kScaleStep;
    else if (pad.isButtonHeld(kScaleUpButton))
        m_scale += kScaleStep;
    else if (pad.isButtonPressed(kFaceLeft))
        m_rotation.y += kTurnStep;
    else if (pad.isButtonPressed(kFaceRight))
        m_rotation.y -= kTurnStep;
    else if (pad.isButtonPressed(kFaceTop))
        m_rotation.x += kTurnStep;
    else if (pad.isButtonPressed(kFaceBottom))
        m_rotation.x -= kTurnStep;
    else
        return false;
    return true;
}
