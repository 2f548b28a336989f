#pragma once

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/files/enASyncFileQueue.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/services/enFader.h"
#include "core/services/enServiceSlot.h"
#include "core/tests/fileTestFolder.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enSoundManager.h"
#include "framework/scene/enSceneFileHost.h"
#include "framework/scene/enSceneManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Tests of the frontend: a working folder of their own, an empty broker,
// world and sound hub, and ways to see what the frontend asked of the scene
// manager (the loads waiting in the file queue) and of the sound hub.
class gaFrontendTestWorld : public fileTest::TempFolder
{
protected:
    static constexpr std::int32_t kRootGroup = 7;

    void SetUp() override
    {
        TempFolder::SetUp();
        fileTest::drainFileQueue();
        clearWorld();
        enServiceSlot<enSceneFileHost>::instance().install(&enSceneManager::instance());
        enSceneManager::instance().setCurrent(false);
    }

    void TearDown() override
    {
        fileTest::drainFileQueue();
        clearWorld();
        TempFolder::TearDown();
    }

    static void clearWorld()
    {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        enSoundManager::instance().reset();
        enFader::instance().resettable = true;
        enFader::instance().reset();
        enFader::instance().trackName = enName();
    }

    // The root's entity, outside the screens' group; its slot 0 holds a
    // stand-in behaviour unless told otherwise.
    static enEntity* makeRootEntity(bool withBehaviour)
    {
        auto* root = new enEntity;
        root->setName(enName("Frontend"));
        root->setGroup(kRootGroup);
        if (withBehaviour)
            root->setAI(0, std::make_unique<enAI>(enName("StandInRoot")));
        return root;
    }

    static enEntity* makeScreenEntity(const char* name)
    {
        auto* entity = new enEntity;
        entity->setName(enName(name));
        entity->setGroup(0);
        return entity;
    }

    // The scene loads asked for and not yet served.
    static std::size_t waitingLoads()
    {
        return enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::reads);
    }
    static std::string requestedScene() { return enSceneManager::instance().getRequestedScene().getText(); }

    // The one-shot sounds queued since the last look.
    static std::vector<std::string> takeSounds()
    {
        std::vector<std::string> names;
        for (const enSoundRequest& request : enSoundManager::instance().getOneShots())
            names.emplace_back(request.sound.getText());
        enSoundManager::instance().reset();
        return names;
    }

    // The file queue's processing of one step.
    static void serveQueue()
    {
        enASyncFileQueue::instance().process();
        enASyncFileQueue::instance().deleteFinished();
    }

    static void setEvent(std::int32_t code) { enUIBrokerAccess::instance().setControl(code); }

    enBroker& broker = enBroker::instance();
};
