/*
 * Lays out one character as a 2D part on a line, circle or wave about the entity's 3D position and
 * cycles its colour. Each update places the part first and advances the motion afterwards, so the
 * first placement uses the starting motion. The colour is stepped before it is copied to the part,
 * so its starting value is not shown.
 */
#include "behaviours/screen/aiEn2dTestController.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <cmath>

namespace
{
constexpr const char* kLineKey = "Line";
constexpr const char* kCircleKey = "Circle";
constexpr const char* kWaveKey = "Wave";
constexpr const char* kAiEn2dTestControllerRadiusKey = "Radius";
constexpr const char* kAiEn2dTestControllerAngleKey = "Angle";
constexpr const char* kColourKeys[4] = {"Red", "Green", "Blue", "Alpha"};
constexpr const char* kColourSpeedKeys[4] = {"Red Speed", "Green Speed", "Blue Speed", "Alpha Speed"};

constexpr float kCharacterSpacing = 32.0f;   // units along the line per character
constexpr float kCharacterPhase = 4.0f * 0.034906585f; // 8 degrees per character
constexpr float kPhaseStep = 0.06981317f;    // 4 degrees per update
constexpr float kQuarterTurn = 1.5707964f;

// Returns a reference so that loops can read and write by index; any index other than 0 to 2 gives
// w.
float& component(geF4v& v, int i)
{
    return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
}
}

std::unique_ptr<enAI> aiEn2dTestController::create() const
{
    auto copy = std::make_unique<aiEn2dTestController>();
    // Copies the running state as well, such as the current angle and the motion's started flag.
    copy->settings = settings;
    return copy;
}

std::unique_ptr<enXmlElement> aiEn2dTestController::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setBool(kLineKey, settings.line);
    node.setBool(kCircleKey, settings.circle);
    node.setBool(kWaveKey, settings.wave);
    node.setFloat(kAiEn2dTestControllerRadiusKey, settings.radius);
    node.setFloat(kAiEn2dTestControllerAngleKey, settings.angle);
    // component needs a reference it could write through, which const settings cannot give, so
    // copies are used.
    geF4v colour = settings.colour;
    geF4v speed = settings.colourSpeed;
    for (int i = 0; i < 4; ++i)
    {
        node.setFloat(kColourKeys[i], component(colour, i));
        node.setFloat(kColourSpeedKeys[i], component(speed, i));
    }
    settings.motion.write(node);
    return element;
}

void aiEn2dTestController::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getBool(kLineKey, settings.line);
    node.getBool(kCircleKey, settings.circle);
    node.getBool(kWaveKey, settings.wave);
    node.getFloat(kAiEn2dTestControllerRadiusKey, settings.radius);
    node.getFloat(kAiEn2dTestControllerAngleKey, settings.angle);
    for (int i = 0; i < 4; ++i)
    {
        node.getFloat(kColourKeys[i], component(settings.colour, i));
        node.getFloat(kColourSpeedKeys[i], component(settings.colourSpeed, i));
    }
    settings.motion.read(node);
}

void aiEn2dTestController::setUp(enEntity& entity)
{
    settings.motion.setUp(entity.get3d().transform.position());
}

void aiEn2dTestController::place(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    Settings& s = settings;
    aiItemMotion& motion = s.motion;
    const geF3v base = entity.get3d().transform.position();
    const float index = static_cast<float>(s.characterIndex);
    // Each character lags 8 degrees behind the one before: at angle 0, character 3 has a phase of
    // -24 degrees.
    const float phase = s.angle - index * kCharacterPhase;
    geF3v position;
    // With several modes set, line wins over circle and circle over wave. Line leaves the angle
    // alone.
    if (s.line)
    {
        position = {base.x + index * kCharacterSpacing, base.y, base.z};
    }
    else if (s.circle)
    {
        // Set before rotationMatrix is called below, so the character turns with the circle: at
        // phase 0 it stands at base.x + radius, turned by minus a quarter.
        motion.angles = {0.0f, 0.0f, phase - kQuarterTurn};
        position = {base.x + s.radius * std::cos(phase), base.y - s.radius * std::sin(phase), base.z};
        s.angle += kPhaseStep;
    }
    else if (s.wave)
    {
        position = {base.x + index * kCharacterSpacing, base.y - s.radius * std::sin(phase), base.z};
        s.angle += kPhaseStep;
    }
    else
    {
        return; // no mode: the part stays where it is
    }
    part->matrix = motion.rotationMatrix();
    part->matrix.setPosition(position + motion.movingPoint);
}

void aiEn2dTestController::pulseColour()
{
    for (int i = 0; i < 4; ++i)
    {
        float& value = component(settings.colour, i);
        float& speed = component(settings.colourSpeed, i);
        value += speed;
        // A step out of the range 0 to 1 is undone and the speed reversed: 0.75 at speed 0.5
        // reaches 1.25, returns to 0.75 and falls to 0.25 on the next update.
        if (value > 1.0f || value < 0.0f)
        {
            value -= speed;
            speed = -speed;
        }
    }
}

void aiEn2dTestController::update(enEntity& entity)
{
    if (!settings.motion.started)
        setUp(entity);
    place(entity);
    settings.motion.advance();
    pulseColour();
    if (en2d* part = entity.get2d())
    {
        part->colour = settings.colour;
        part->raiseAppearanceRevision();
    }
}
