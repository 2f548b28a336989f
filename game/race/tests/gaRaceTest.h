#pragma once
// A race world for the race behaviours' tests: no entities, an empty broker,
// no marker lists, recordings, replay or queued scene loads, the fader and cameras
// at rest; the behaviours are stepped through the entity manager's tick.

#include "core/broker/enBroker.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/services/enFader.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/playback/enSoundManager.h"
#include "framework/tests/enEntityTestTools.h"
#include "game/race/ghost/gaSplineManager.h"
#include "game/race/replay/gaReplayStore.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

class gaRaceTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        resetRace();
    }
    void TearDown() override
    {
        resetRace();
        EntityTest::TearDown();
    }

    static void resetRace()
    {
        fileTest::drainFileQueue();
        enBroker::instance().clear();
        enMarkerManager::instance().clear();
        enSoundManager::instance().reset();
        enSoundManager::instance().clearReleased();
        gaSplineManager::instance().clearAll();
        gaReplayStore::instance().clear();
        enFader& fader = enFader::instance();
        fader.resettable = true;
        fader.reset();
        fader.trackName = enName();
    }

    // "Race/Car<car>/<suffix>" and the like.
    static enName key(const char* format, int index)
    {
        char text[96];
        std::snprintf(text, sizeof(text), format, index);
        return enName(text);
    }

    // A marker list of these positions.
    static enMarkerList& markers(const char* name, const std::vector<geF3v>& positions)
    {
        enMarkerList& list = *enMarkerManager::instance().createList(enName(name));
        for (const geF3v& p : positions)
        {
            enMarker marker;
            marker.setPosition(p);
            list.append(marker);
        }
        return list;
    }

    // The behaviours in slot 0 of the entities made and not yet ticked.
    template <class Behaviour>
    std::vector<Behaviour*> madeBehaviours() const
    {
        std::vector<Behaviour*> found;
        const enEntityLink& head = manager.getMakeList();
        for (enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
        {
            if (auto* behaviour = dynamic_cast<Behaviour*>(link->getOwner()->getAI(0)))
                found.push_back(behaviour);
        }
        return found;
    }

    enBroker& broker = enBroker::instance();
};
