#pragma once

#include "core/graphics/enCameraManager.h"
#include "core/collision/enCollisionServices.h"
#include "core/graphics/enHardwareServices.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// A behaviour that writes "<label>" to a shared journal on every update,
// "<label>:start" when started and "<label>:destroyed" when destroyed, and
// runs an optional action after each update.
class JournalAI : public enAI
{
public:
    JournalAI(std::vector<std::string>& journal, std::string label, std::function<void(enEntity&)> action = {})
        : enAI(enName("JournalAI")), m_journal(journal), m_label(std::move(label)), m_action(std::move(action))
    {
    }

    ~JournalAI() override { m_journal.push_back(m_label + ":destroyed"); }

    void start(enEntity&) override { m_journal.push_back(m_label + ":start"); }
    void update(enEntity& entity) override
    {
        m_journal.push_back(m_label);
        if (m_action)
            m_action(entity);
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_label;
    std::function<void(enEntity&)> m_action;
};

// A pose keeper that writes its label to the journal when asked to
// remember the pose.
class JournalKeeper : public enPoseKeeper
{
public:
    JournalKeeper(std::vector<std::string>& journal, std::string label) : m_journal(journal), m_label(std::move(label)) {}
    void rememberPose(enEntity&) override { m_journal.push_back(m_label); }

private:
    std::vector<std::string>& m_journal;
    std::string m_label;
};

// Every test starts and ends with an empty entity manager, one camera in
// use and the do-nothing services.
class EntityTest : public testing::Test
{
protected:
    void SetUp() override { resetWorld(); }
    void TearDown() override { resetWorld(); }

    static void resetWorld()
    {
        enEntityManager::instance().clear();
        enEntityManager::instance().getSorter().setDirty();
        enEntityManager::instance().tick(); // leaves the sorter clean
        enCameraManager::instance().reset();
        enHardwareServices::instance().restoreDefaults();
        enCollisionServices::instance().restoreDefaults();
    }

    // A new entity whose slot 0 journals its updates under the label.
    enEntity* makeJournalled(const std::string& label, std::int8_t tickPriority = enEntity::kDefaultPriority,
        std::function<void(enEntity&)> action = {})
    {
        enEntity* entity = new enEntity;
        entity->setTickPriority(tickPriority);
        entity->setAI(0, std::make_unique<JournalAI>(journal, label, std::move(action)));
        return entity;
    }

    // The journal without the start and destroyed entries, then emptied.
    std::vector<std::string> takeUpdates()
    {
        std::vector<std::string> updates;
        for (const std::string& entry : journal)
        {
            if (entry.find(':') == std::string::npos)
                updates.push_back(entry);
        }
        journal.clear();
        return updates;
    }

    enEntityManager& manager = enEntityManager::instance();
    std::vector<std::string> journal;
};
