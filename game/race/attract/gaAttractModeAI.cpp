/*
 * One countdown, m_countdown, drives the whole demonstration: camera requests, fade and return are
 * all read off its value. start sets it and sizes m_racing; each update first lets watchFinish
 * shorten it, then takes one step off, then compares the new value with the marks. Camera and
 * music requests leave as broker flags. Once returnToFrontend has set m_done, update does nothing
 * more.
 */
#include "game/race/attract/gaAttractModeAI.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/attract/gaTransitionAI.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/ghost/gaSplineManager.h"
#include "game/race/player/gaRaceLineUp.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kCameraChangeSteps = 300; // ten seconds
constexpr std::int32_t kCameraSwitchAt = 225;    // 75 steps after each change
constexpr std::int32_t kTitleMode = 3;
constexpr std::int32_t kTitleScreen = 52;    // "Title"
constexpr std::int32_t kMainMenuScreen = 1;  // "ShortDemo/MainMenu"
constexpr std::int32_t kFadeMode = 2; // from the top-left corner
constexpr std::int32_t kFadeExtraHold = 30;

// The cars watched: the race's count is data, and no race holds more than
// the line-up's cars.
std::size_t watchedCars()
{
    const std::int32_t cars = gaRaceData::instance().getNumCars();
    if (cars > gaRaceLineUp::kMaxCars)
    {
        logPrintf("gaAttractModeAI: %d cars, watching the first %d\n", cars, gaRaceLineUp::kMaxCars);
        return static_cast<std::size_t>(gaRaceLineUp::kMaxCars);
    }
    // A negative count becomes 0, which leaves m_racing empty and so switches watchFinish off.
    return static_cast<std::size_t>(std::max(cars, 0));
}
} // namespace

void gaAttractModeAI::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    if (!broker.getBool(enName("Race/AttractMode")))
    {
        entity.kill();
        return;
    }
    // A length of 0 or below would never end the demonstration.
    const std::int32_t time = broker.getInt(enName("Race/AttractTime"));
    m_countdown = time > 0 ? time : kDefaultTime;
    m_racing.assign(watchedCars(), false);
}

void gaAttractModeAI::watchFinish()
{
    // With no cars the loop below would leave allHome true and cut the demonstration on its first
    // step.
    if (m_finishSeen || m_racing.empty())
        return;
    bool allHome = true;
    // The loop runs on after a car that is not home, since a false reading of each car has to be
    // recorded.
    for (std::size_t car = 0; car < m_racing.size(); ++car)
    {
        const bool finished = gaRaceData::instance().getCarFinished(static_cast<std::int32_t>(car));
        if (!finished)
            m_racing[car] = true;
        allHome = allHome && finished && m_racing[car];
    }
    m_finishSeen = allHome;
    // The cut only shortens: 4097 left becomes 120, while 100 left stays.
    if (m_finishSeen && m_countdown > kAfterFinishSteps)
        m_countdown = kAfterFinishSteps;
}

void gaAttractModeAI::update(enEntity&)
{
    if (m_done)
        return;
    watchFinish();
    if (m_countdown > 0)
    {
        --m_countdown;
        if (m_countdown == 0)
            returnToFrontend();
    }
    // The cut to 120 lands above this mark, so a shortened demonstration still gets its fade.
    if (m_countdown == kFadeAt)
        gaTransitionAI::fadeScreen(kFadeMode, kFadeExtraHold);
    enBroker& broker = enBroker::instance();
    if (m_countdown % kCameraChangeSteps == 0)
        broker.setBool(enName("Camera0/Next"), true);
    if (m_countdown % kCameraChangeSteps == kCameraSwitchAt)
        broker.setBool(enName("Camera0/Switch"), true);
}

void gaAttractModeAI::returnToFrontend()
{
    enBroker& broker = enBroker::instance();
    gaFrontendSettings& frontend = gaFrontendSettings::instance();
    if (broker.getInt(enName("Frontend/TitleMode")) == kTitleMode)
        frontend.setReturnScreen(kTitleScreen);
    else
    {
        frontend.setReturnScreen(kMainMenuScreen);
        broker.setBool(enName("Frontend/StartFrontendMusic"), true);
    }
    broker.setBool(enName("Race/AttractMode"), false);
    enSceneManager::instance().loadScene(enName(enSceneManager::kFrontendScene), true, true);
    // The countdown rests at 0 and 0 % 300 is 0, so without this flag Camera0/Next would be raised
    // on every later step.
    m_done = true;
    gaSplineManager::instance().finishRace();
}
