/*
 * Steps a model's named switches from the keyboard and steers camera 0 about a set position. start
 * gives the entity its switch states, and update depends on them: without them, or with a model
 * that has no switches, neither the switch keys nor the camera keys do anything. Otherwise an
 * update steps the switches, changes the angles and distance from the held keys, then rebuilds the
 * camera from those fields, so input shows in the same update. The name and key arrays are paired
 * by index.
 */
#include "game/race/testers/gaTestSwitchesAi.h"

#include "core/graphics/enCameraManager.h"
#include "core/graphics/enModelSwitches.h"
#include "core/services/enInputDevices.h"
#include "core/text/enLog.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"

#include <array>
#include <cmath>

namespace
{
// The window switches, then the brake lights, with their keys.
constexpr int kSwitchCount = 5;
constexpr std::array<const char*, kSwitchCount> kTestSwitchesAiSwitchNames{"screenfront", "screenleft", "screenright", "screenrear",
                                                             "blight"};
constexpr std::array<char, kSwitchCount> kSwitchKeys{'6', '7', '8', '9', '0'};
constexpr float kDistanceStep = 0.3f;
constexpr float kTestSwitchesAiRadiansPerDegree = 0.017453292f;
}

void gaTestSwitchesAi::start(enEntity& entity)
{
    en3d& part = entity.get3d();
    // States already on the part are kept. New ones are made from the model name, which must be
    // set before this runs.
    if (!part.getNodeStates())
        part.setNodeStates(std::make_unique<enModelSwitches>(part.getModelName()));
}

void gaTestSwitchesAi::update(enEntity& entity)
{
    enModelSwitches* switches = entity.get3d().getNodeStates();
    if (!switches || switches->getSwitchCount() == 0)
        return;
    stepSwitches(*switches);
    moveCamera();
    placeCamera();
}

void gaTestSwitchesAi::stepSwitches(enModelSwitches& switches)
{
    std::array<int, kSwitchCount> index{};
    for (int i = 0; i < kSwitchCount; ++i)
        index[std::size_t(i)] = switches.findSwitch(enName(kTestSwitchesAiSwitchNames[std::size_t(i)]));
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    bool stepped = false;
    for (int i = 0; i < kSwitchCount; ++i)
    {
        const int at = index[std::size_t(i)];
        // A switch the model lacks has a negative index, so its key changes nothing and logs
        // nothing.
        if (!keyboard.isCharPressed(kSwitchKeys[std::size_t(i)]) || at < 0)
            continue;
        const int next = switches.getState(at) + 1;
        // States count from 1: with three states, 3 + 1 = 4 is past the last and wraps to 1.
        switches.setState(at, next > switches.getStateCount(at) ? 1 : next);
        stepped = true;
    }
    if (stepped)
        logPrintf("Front [%d] Left [%d] Right [%d] Rear [%d] brake [%d]\n", switches.getState(index[0]),
                  switches.getState(index[1]), switches.getState(index[2]), switches.getState(index[3]),
                  switches.getState(index[4]));
}

void gaTestSwitchesAi::moveCamera()
{
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    // Opposite keys are tested independently, so holding both leaves the angle as it was.
    if (keyboard.isLeftHeld())
        cameraAngles[2] += angleStep;
    if (keyboard.isRightHeld())
        cameraAngles[2] -= angleStep;
    if (keyboard.isUpHeld())
        cameraAngles[0] += angleStep;
    if (keyboard.isDownHeld())
        cameraAngles[0] -= angleStep;
    if (keyboard.isCharHeld('q'))
        cameraDistance += kDistanceStep;
    if (keyboard.isCharHeld('a'))
        cameraDistance -= kDistanceStep;
}

void gaTestSwitchesAi::placeCamera() const
{
    const float a = cameraAngles[0] * kTestSwitchesAiRadiansPerDegree;
    const float b = cameraAngles[1] * kTestSwitchesAiRadiansPerDegree;
    const float c = cameraAngles[2] * kTestSwitchesAiRadiansPerDegree;
    const float sa = std::sin(a), ca = std::cos(a);
    const float sb = std::sin(b), cb = std::cos(b);
    const float sc = std::sin(c), cc = std::cos(c);
    enCamera& camera = enCameraManager::instance().getCamera(0);
    geF44m& m = camera.current;
    m = geF44m::identity;
    // Zero angles give the identity. Angle 0 turns about x, angle 1 about z and angle 2 about y.
    m.setRow(0, {cb * cc - sa * sb * sc, -ca * sb, -sa * sb * cc - cb * sc});
    m.setRow(1, {sa * cb * sc + sb * cc, ca * cb, sa * cb * cc - sb * sc});
    m.setRow(2, {ca * sc, -sa, ca * cc});
    m.setPosition(cameraPosition);
    // The matrix has just been rebuilt, so the whole distance is passed, not the change since the
    // last update.
    camera.dolly(cameraDistance);
}
