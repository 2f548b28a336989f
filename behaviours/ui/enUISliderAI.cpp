/*
 * Keeps a knob and a broker Float in step. The broker value is the master: place derives the
 * coordinate from it on each update that has a 2D part and no open editors, so a change made
 * elsewhere moves the knob too. Input goes the other way, with step changing the coordinate and
 * writeValues storing it as a fraction of the range. update runs input before place, so a step
 * shows in the same update.
 */
#include "behaviours/ui/enUISliderAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/playback/enSoundManager.h"

#include <algorithm>

namespace
{
constexpr const char* kUISliderAIElementKey = "Button ID";
constexpr const char* kUISliderAIValueKey = "Slider Value*";
constexpr const char* kStepKey = "Step Size";
constexpr const char* kMinCoordKey = "Min Coord";
constexpr const char* kMaxCoordKey = "Max Coord";
constexpr const char* kUISliderAIXOffsetKey = "X Offset";
constexpr const char* kUISliderAIYOffsetKey = "Y Offset";
constexpr const char* kMinValueKey = "Min Value*";
constexpr const char* kMaxValueKey = "Max Value*";
constexpr const char* kRealValueKey = "Real Value*";
constexpr const char* kVolumePath = "Sound/SFX/Volume";
constexpr std::int32_t kHoldPause = 9; // updates a held direction waits before repeating
constexpr std::int32_t kLeft = -1;
constexpr std::int32_t kRight = 1;
}

enUISliderAI::enUISliderAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUISliderAI::create() const
{
    return std::make_unique<enUISliderAI>();
}

std::unique_ptr<enXmlElement> enUISliderAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kUISliderAIElementKey, 0);
    node.setString(kUISliderAIValueKey, m_valueKey);
    node.setInt(kStepKey, m_stepSize);
    node.setInt(kMinCoordKey, m_minCoord);
    node.setInt(kMaxCoordKey, m_maxCoord);
    node.setInt(kUISliderAIXOffsetKey, m_xOffset);
    node.setInt(kUISliderAIYOffsetKey, m_yOffset);
    node.setString(kMinValueKey, m_minValueKey);
    node.setString(kMaxValueKey, m_maxValueKey);
    node.setString(kRealValueKey, m_realValueKey);
    return element;
}

void enUISliderAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kUISliderAIElementKey, m_elementId);
    node.getString(kUISliderAIValueKey, m_valueKey);
    node.getInt(kStepKey, m_stepSize);
    node.getInt(kMinCoordKey, m_minCoord);
    node.getInt(kMaxCoordKey, m_maxCoord);
    node.getInt(kUISliderAIXOffsetKey, m_xOffset);
    node.getInt(kUISliderAIYOffsetKey, m_yOffset);
    node.getString(kMinValueKey, m_minValueKey);
    node.getString(kMaxValueKey, m_maxValueKey);
    node.getString(kRealValueKey, m_realValueKey);
}

void enUISliderAI::start(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    // Has to be read before place, which writes this height plus the Y offset back into the same
    // cell.
    m_startY = part->matrix.m[3][1];
    // place must load the coordinate from the broker before writeValues runs; the other way round,
    // the stored value would be replaced by one made from the initial coordinate 0. Since place
    // clamps, a stored 1.4 comes back as 1.
    place(entity);
    m_clickVolumeKey = enName(kVolumePath);
    writeValues();
}

void enUISliderAI::update(enEntity& entity)
{
    if (enUIBrokerAccess::instance().editorsOpen() || !entity.get2d())
        return;
    if (enUIBrokerAccess::instance().getActive() == m_elementId)
        input();
    place(entity);
}

void enUISliderAI::input()
{
    // The slider reads the event without consuming it; a direction still
    // held down after its press goes on moving the knob.
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    const std::int32_t code = ui.getControl();
    // The held code counts only when there is no event, and below only if this slider saw the
    // direction pressed. A direction already down when the focus arrives therefore does not move
    // the knob.
    const std::int32_t held = code == 0 ? ui.getHeldControl() : 0;
    const bool left = code == 2 || code == 8 || (held == 2 && m_leftHeld);
    const bool right = code == 3 || code == 9 || (held == 3 && m_rightHeld);
    if (!left && !right)
    {
        m_holdCount = 0;
        m_leftHeld = false;
        m_rightHeld = false;
        return;
    }
    const bool wasHeld = left ? m_leftHeld : m_rightHeld;
    const std::int32_t direction = left ? kLeft : kRight;
    if (wasHeld)
    {
        // The press itself sets the count to 0. Held updates 1 to 9 just count, and from the tenth
        // on each one moves the knob by the step size.
        if (++m_holdCount > kHoldPause)
            step(direction, m_stepSize);
    }
    else
    {
        // A fresh press moves by one coordinate, whatever the step size, which allows fine
        // adjustment.
        step(direction, 1);
        m_holdCount = 0;
    }
    m_leftHeld = left;
    m_rightHeld = right;
}

void enUISliderAI::step(std::int32_t direction, std::int32_t size)
{
    enBroker& broker = enBroker::instance();
    const float volume = broker.getFloat(enName(kVolumePath));
    const std::int32_t knob = static_cast<std::int32_t>(m_coordinate);
    // Once place has set the coordinate, a range with its minimum above its maximum leaves no room
    // either way. Such a slider refuses both directions and does not reach the clamp below, which
    // needs ordered bounds.
    const bool room = direction == kLeft ? knob > m_minCoord : knob < m_maxCoord;
    if (!room)
    {
        enSoundManager::instance().playSoundScaled(enName(kRefuseSound), volume, 1.0f);
        return;
    }
    m_coordinate += static_cast<float>(direction * size);
    enSoundManager::instance().playSoundScaled(enName(kBrowseSound), volume, 1.0f);
    // A large step may overshoot: from 97 with step size 5 and a maximum of 100, 102 becomes 100.
    m_coordinate = std::clamp(m_coordinate, static_cast<float>(m_minCoord), static_cast<float>(m_maxCoord));
    writeValues();
}

void enUISliderAI::place(enEntity& entity)
{
    en2d& part = *entity.get2d();
    const float value = enBroker::instance().getFloat(m_valueKey);
    // The bounds are sorted because std::clamp needs low <= high, while the mapping itself may run
    // backwards: minimum 100, maximum 0 and value 0.25 give 75.
    const float low = static_cast<float>(std::min(m_minCoord, m_maxCoord));
    const float high = static_cast<float>(std::max(m_minCoord, m_maxCoord));
    m_coordinate = std::clamp(value * static_cast<float>(m_maxCoord - m_minCoord) + static_cast<float>(m_minCoord),
        low, high);
    // The x is replaced outright by offset plus coordinate, whereas the y offset is relative to
    // the height the part had at start.
    part.matrix.m[3][0] = static_cast<float>(m_xOffset) + m_coordinate;
    part.matrix.m[3][1] = static_cast<float>(m_yOffset) + m_startY;
    part.matrix.m[3][2] = 0.0f;
    part.matrix.m[3][3] = 1.0f;
}

void enUISliderAI::writeValues()
{
    enBroker& broker = enBroker::instance();
    const std::int32_t range = m_maxCoord - m_minCoord;
    // A range of zero width has no position along it: it reads as the start.
    const float normalised =
        range == 0 ? 0.0f : (m_coordinate - static_cast<float>(m_minCoord)) / static_cast<float>(range);
    if (m_valueKey != enName())
        broker.setFloat(m_valueKey, normalised);
    // Without a key for the real value the limits are not needed either.
    if (m_realValueKey == enName())
        return;
    const float low = broker.getFloat(m_minValueKey);
    const float high = broker.getFloat(m_maxValueKey);
    // Limits of 20 and 60 turn 0.25 into 30.
    broker.setFloat(m_realValueKey, low + (high - low) * normalised);
}
