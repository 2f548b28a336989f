/*
 * Decides when a race is over, shows the results phase and then goes back to the frontend scene.
 * start() reads the finishing type and clears the finish flags and times in the broker, through
 * which the rule later learns how each car stands. Each update applies the rule first. Once the
 * race is over, the results phase begins, the music fades and a counter runs down until its end or
 * a menu press allows leaving. Leaving fills in the times of unfinished cars before the scene is
 * loaded, and after that update() does nothing more.
 */
#include "game/race/finish/gaRaceFinishAI.h"

#include "core/broker/enBroker.h"
#include "core/services/enFader.h"
#include "core/sim/enRandom.h"
#include "framework/control/enController_Menu.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enSoundEmitter.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/control/gaRaceStateRules.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kNoFinishHandling = -1;
constexpr std::int32_t kAllPlayersFinish = 0;
constexpr std::int32_t kFirstFinishEnds = 1;
constexpr std::int32_t kCountdown = 2;
constexpr std::int32_t kLocalPlayer = 1;
constexpr std::int32_t kNetworkPlayer = 3;
constexpr std::int32_t kFinishedNormally = 0;
constexpr std::int32_t kOutOfTime = 1;
// From this count upwards an update just counts down. Below it, each update tries to leave.
constexpr std::int32_t kLastCountedUpdate = 3;
constexpr float kRaceFinishAIPublishedCountdownDefault = 90.0f;
constexpr float kMusicFloor = 0.01f;
// A volume of 0.9 is gone after ten updates.
constexpr float kMusicFallPerUpdate = 0.09f;
// The spread of a completed time: whole seconds up and down, then a fraction.
constexpr std::int32_t kSpreadUp = 60;
constexpr std::int32_t kSpreadDown = 30;
constexpr float kSpreadFraction = 0.1f;
constexpr const char* kJingleSound = "Music/FinishJingle";
constexpr const char* kMusicVolumeKey = "Sound/Music/Volume";
constexpr const char* kFinishLoopKey = "Sound/Music/FinishLoop";
} // namespace

gaRaceFinishAI::gaRaceFinishAI() : enAI(enName(kClassName)) {}

gaRaceFinishAI::~gaRaceFinishAI() = default;

void gaRaceFinishAI::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    m_finishingType = broker.getInt(enName("Race/FinishingType"));
    // This count also sets the length of the name lists below, so an index under m_carCount is
    // valid for both.
    m_carCount = std::clamp(race.getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    m_networkPlayers = race.getNumNetworkPlayers();
    m_playersExpected = race.getNumPlayers() + m_networkPlayers;
    // The rest of start() still runs after the kill, so an update that came before the entity is
    // gone would find its names and its jingle.
    if (m_carCount == 0 || broker.getBool(enName("Race/AttractMode")))
        entity.kill();

    const enName firstCheckpoint("Race/Countdown/TimeToFirstCheckpoint");
    float startTime = 0.0f;
    // The countdown rule treats a time of 0 or less as run out. Starting such a race at 0 would
    // end it for all cars in the first update.
    if (m_finishingType == kCountdown)
        startTime = broker.isDefined(firstCheckpoint) ? broker.getFloat(firstCheckpoint) : kRaceFinishAIPublishedCountdownDefault;

    gaBrokerKey key;
    m_finishedNames.clear();
    m_networkFinishedNames.clear();
    for (std::int32_t i = 0; i < m_carCount; ++i)
    {
        m_finishedNames.push_back(key.make("Race/Car", i, "/Finished"));
        m_networkFinishedNames.push_back(key.make("Network/Car", i, "/Finished"));
        // Both flags are cleared, as either may be the one finished() reads. A flag left from an
        // earlier race would count as a finish at once.
        for (const enName& name : {m_finishedNames.back(), m_networkFinishedNames.back()})
        {
            broker.setBool(name, false);
            broker.setLevel(name, 0);
        }
        const enName time = key.make("Race/Car", i, "/Time");
        broker.setFloat(time, startTime);
        broker.setLevel(time, 0);
    }

    m_resultsCount = 0;
    m_resultsBegun = false;
    m_over = false;
    m_left = false;
    m_done = false;
    m_jingle = std::make_unique<enSoundEmitter>(enName(kJingleSound));
    m_jingle->loop = true;
    // The jingle is prepared silent here, and beginResults() gives it its volume and starts it.
    m_jingle->volume = 0.0f;
    m_jingle->changed = true;
    broker.setBool(enName(kFinishLoopKey), false);
}

bool gaRaceFinishAI::finished(std::int32_t car) const
{
    const auto index = static_cast<std::size_t>(car);
    // In a network race the other cars report through their network flags. The local car, and all
    // cars when there are no network players, use the race flags.
    const bool remote = m_networkPlayers > 0 && car != gaPhysicsNetwork::instance().localCar();
    return enBroker::instance().getBool(remote ? m_networkFinishedNames[index] : m_finishedNames[index]);
}

bool gaRaceFinishAI::isPlayer(std::int32_t car) const
{
    const std::int32_t type = gaRaceData::instance().getCarPlayerType(car);
    return type == kLocalPlayer || type == kNetworkPlayer;
}

void gaRaceFinishAI::update(enEntity& entity)
{
    if (m_done)
        return;
    // The rule runs during the results as well, so cars that come in late still get their finish
    // type. m_over is not taken back by it.
    if (!applyRule(entity) || !m_over)
        return;

    // Once only: a phase that cannot leave counts on past 0.
    if (!m_resultsBegun)
        beginResults();
    // A press counts once the counter has dropped below kSkipBelow, so the results stay up for a
    // while. The menu controller does not exist before beginResults().
    const bool skip = m_resultsCount < kSkipBelow && m_menu != nullptr && m_menu->select;

    enBroker& broker = enBroker::instance();
    const enName musicVolume(kMusicVolumeKey);
    float volume = broker.getFloat(musicVolume);
    if (volume > kMusicFloor)
    {
        volume -= kMusicFallPerUpdate;
        broker.setFloat(musicVolume, volume);
        enFader::instance().ceiling = volume;
    }

    // At 3 the count drops to 2 and the update ends; the next one tries to leave. The fade stands
    // above this return so that it goes on during the countdown. While the frontend settings are
    // not active, leaving is tried again at each update.
    if (m_resultsCount >= kLastCountedUpdate && !skip)
    {
        --m_resultsCount;
        return;
    }
    if (!m_left && gaFrontendSettings::instance().getActive())
        leaveResults();
    --m_resultsCount;
}

bool gaRaceFinishAI::applyRule(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    // Read again at each update, so the number of finishes needed follows players who join or drop
    // out.
    m_networkPlayers = race.getNumNetworkPlayers();
    m_playersExpected = race.getNumPlayers() + m_networkPlayers;
    gaBrokerKey key;
    std::int32_t count = 0;
    switch (m_finishingType)
    {
    case kNoFinishHandling:
        entity.kill();
        return false;
    case kAllPlayersFinish:
        for (std::int32_t i = 0; i < m_carCount; ++i)
        {
            if (!finished(i))
                continue;
            broker.setInt(key.make("Race/Car", i, "/FinishType"), kFinishedNormally);
            // Other cars get their finish type but do not hold up the end: with two players among
            // six cars, the race is over when those two are in.
            if (isPlayer(i))
                ++count;
        }
        if (count >= m_playersExpected)
            m_over = true;
        break;
    case kFirstFinishEnds:
        for (std::int32_t i = 0; i < m_carCount; ++i)
        {
            if (!finished(i))
                continue;
            broker.setInt(key.make("Race/Car", i, "/FinishType"), kFinishedNormally);
            // For a remote car the finish may have been seen in its network flag alone, so it is
            // copied to the race flag.
            broker.setBool(m_finishedNames[static_cast<std::size_t>(i)], true);
            // Every car of the race stops: one left racing would never finish.
            for (std::int32_t stopped = 0; stopped < m_carCount; ++stopped)
                broker.setInt(key.make("Race/Car", stopped, "/RaceState"), gaRaceStateRules::kFinished);
            m_over = true;
        }
        break;
    case kCountdown:
        for (std::int32_t i = 0; i < m_carCount; ++i)
        {
            const enName& finishedName = m_finishedNames[static_cast<std::size_t>(i)];
            // Time has to be checked before the flag. A car that runs out of time gets its
            // finished flag set here, and with the flag checked first it would be relabelled as a
            // normal finish in the next update.
            if (broker.getFloat(key.make("Race/Car", i, "/Time")) <= 0.0f)
            {
                broker.setBool(finishedName, true);
                broker.setLevel(finishedName, 0);
                broker.setInt(key.make("Race/Car", i, "/RaceState"), gaRaceStateRules::kFinished);
                broker.setInt(key.make("Race/Car", i, "/FinishType"), kOutOfTime);
            }
            else if (broker.getBool(finishedName))
                broker.setInt(key.make("Race/Car", i, "/FinishType"), kFinishedNormally);
            else
                continue;
            if (isPlayer(i))
                ++count;
        }
        if (count >= m_playersExpected)
            m_over = true;
        break;
    default:
        break; // no car examined: the race never ends here
    }
    return true;
}

void gaRaceFinishAI::beginResults()
{
    enBroker& broker = enBroker::instance();
    m_resultsBegun = true;
    m_resultsCount = kResultsUpdates;
    broker.setBool(enName(kFinishLoopKey), true);
    // The volume is taken before update() starts to fade it. leaveResults() needs this value to
    // put the music back.
    const float volume = broker.getFloat(enName(kMusicVolumeKey));
    m_jingle->volume = volume;
    m_jingle->changed = true;
    m_jingle->play = true;
    m_savedMusicVolume = volume;
    m_menu = std::make_unique<enController_Menu>(0);
}

void gaRaceFinishAI::leaveResults()
{
    enEntityManager& entities = enEntityManager::instance();
    entities.killGroup(kRaceGroup);
    if (enEntity* chat = entities.findEntity(enName("ChatConsole")))
        chat->kill();
    m_over = true;
    // m_left keeps a further update from leaving twice, and m_done below stops update()
    // altogether.
    m_left = true;
    completeResults();

    enBroker& broker = enBroker::instance();
    // Undoes the fade, so the frontend does not start with the music turned down.
    broker.setFloat(enName(kMusicVolumeKey), m_savedMusicVolume);
    broker.setBool(enName(kFinishLoopKey), false);
    // The coming scene load keeps the fader as it stands.
    enFader::instance().resettable = false;
    enSceneManager::instance().loadScene(enName(enSceneManager::kFrontendScene), true, true);
    m_done = true;
    gaPhysicsNetwork::instance().resetFinishState();
}

void gaRaceFinishAI::completeResults()
{
    gaRaceData& race = gaRaceData::instance();
    enRandom& random = enRandom::instance();
    // The time of car 0 serves as the measure for a whole race when the missing times are
    // estimated.
    const float leaderTime = race.getCarTime(0);
    // The players hold the first car numbers, so the loop starts after them and their times are
    // left alone. Cars that have already finished keep theirs too.
    for (std::int32_t i = std::max(race.getNumPlayers(), 0); i < m_carCount; ++i)
    {
        if (race.getCarFinished(i))
            continue;
        race.setCarFinished(i, true);
        const float progress = enBroker::instance().getFloat(gaBrokerKey().make("Race/Car", i, "/Progress"));
        const float time = race.getCarTime2(i);
        // Drawn in this order so a seeded generator gives the same results.
        const auto up = static_cast<float>(random.getIntRange(0, kSpreadUp));
        const auto down = static_cast<float>(random.getIntRange(0, kSpreadDown));
        const float fraction = random.getFloatRange(0.0f, kSpreadFraction);
        const float rest = 1.0f - progress;
        // The part still to drive scales both the leader's time and the spread, so a car close to
        // the line changes little. With a time of 60, progress 0.75, a leader at 100, up 20, down
        // 10 and fraction 0.05, the result is 60 + 25 + 5 - 2.5 + 0.05 = 87.55.
        race.setCarTime(i, time + rest * leaderTime + rest * up - rest * down + fraction);
    }
}
