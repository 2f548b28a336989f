#pragma once

#include "core/files/enASyncFileQueue.h"
#include "core/broker/enBroker.h"
#include "core/services/enServiceSlot.h"
#include "core/broker/enXmlDataList.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "framework/entities/enAIList.h"
#include "framework/entities/enEntityManager.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/app/enPrototypeMakers.h"
#include "framework/scene/enSceneManager.h"
#include "framework/scene/enWorldReset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// For tests of game files, the world reset and the game hook: a working
// folder of their own, a broker, registries and makers as at the start of a
// run, and game documents written from short texts.
class GameFileTest : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        emptyWorld();
        // The classes not built yet are reported at the first reset of a run;
        // tests look at the log lines after that.
        {
            enLogCapture firstReset;
            resetWorld();
        }
        emptyWorld(false);
    }

    void TearDown() override
    {
        fileTest::drainFileQueue();
        emptyWorld();
        TempFolder::TearDown();
    }

    static void emptyWorld(bool forgetMakers = true)
    {
        enASyncFileQueue::instance().deleteFinished();
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        enAIList::instance().clear();
        enXmlDataList::instance().clear();
        enParticleRecordManager::instance().reset();
        if (forgetMakers)
            enPrototypeMakers::instance().reset();
        enServiceSlot<enSceneFileHost>::instance().install(&enSceneManager::instance());
    }

    // The file queue's processing at the end of a step, and the deletion of
    // its finished jobs in the next.
    static void serve()
    {
        enASyncFileQueue::instance().process();
        enASyncFileQueue::instance().deleteFinished();
    }

    // "DataGame/<group>.xml" holding a "Game" root with a "Broker" of the values.
    static void writeGame(const std::string& group, const std::string& values, const std::string& more = "")
    {
        writeRaw(group, "<Game>\r\n<Broker>\r\n" + values + "</Broker>\r\n" + more + "</Game>\r\n");
    }

    static void writeRaw(const std::string& group, const std::string& text)
    {
        fileTest::writeAll("DataGame/" + group + ".xml", text);
    }

    static std::string value(const std::string& name, const std::string& type, const std::string& text)
    {
        return "<Value Name=\"" + name + "\" Type=\"" + type + "\" Value=\"" + text + "\"/>\r\n";
    }

    static std::vector<std::string> behaviourNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < enAIList::instance().getCount(); ++i)
            names.emplace_back(enAIList::instance().getPrototype(i).getClassName().getText());
        return names;
    }

    static std::vector<std::string> paramSetNames()
    {
        std::vector<std::string> names;
        for (int i = 0; i < enXmlDataList::instance().getCount(); ++i)
            names.emplace_back(enXmlDataList::instance().get(i).getClassName().getText());
        return names;
    }

    static std::string text(enName name) { return name.getText() != nullptr ? name.getText() : "<none>"; }
};
