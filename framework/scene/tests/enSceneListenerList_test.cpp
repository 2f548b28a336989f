/*
 * Checks, through a journal of callbacks, that scene listeners are told of loads and saves in the
 * order they were made, and that a destroyed one drops out, even in the middle of a notification.
 * Constructing a listener puts it in the shared list and destroying it takes it out, so no test
 * registers anything by hand. The list lives as long as the process, so counts are compared with
 * the value found at the start.
 */
#include "framework/scene/enSceneListenerList.h"

#include "framework/scene/enSceneListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
class NamedListener : public enSceneListener
{
public:
    NamedListener(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    void onSceneLoaded() override { m_journal.push_back(m_name + " loaded"); }
    void onSceneSaved() override { m_journal.push_back(m_name + " saved"); }

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
};
}

TEST(enSceneListenerList, ListenersAreToldInTheOrderMadeUntilTheyAreDestroyed)
{
    enSceneListenerList& list = enSceneListenerList::instance();
    const int before = list.getCount();
    std::vector<std::string> journal;
    NamedListener first(journal, "first");
    auto second = std::make_unique<NamedListener>(journal, "second");
    NamedListener third(journal, "third");
    EXPECT_EQ(list.getCount(), before + 3);

    list.notifyLoaded(enName("DataScene/A.xml"));
    EXPECT_STREQ(list.currentScene().getText(), "DataScene/A.xml");
    second.reset();
    list.notifySaved(enName("DataScene/B.xml"));
    EXPECT_STREQ(list.currentScene().getText(), "DataScene/B.xml");
    EXPECT_EQ(journal, std::vector<std::string>(
                           {"first loaded", "second loaded", "third loaded", "first saved", "third saved"}));
    EXPECT_EQ(list.getCount(), before + 2);
}

TEST(enSceneListenerList, AListenerDestroyedWhileTheListIsToldIsNotCalled)
{
    std::vector<std::string> journal;
    std::unique_ptr<NamedListener> victim;
    struct Killer : enSceneListener
    {
        explicit Killer(std::unique_ptr<NamedListener>& target) : m_target(target) {}
        void onSceneLoaded() override { m_target.reset(); }
        std::unique_ptr<NamedListener>& m_target;
    } killer(victim);
    // Made after killer, so it stands behind it in the list and is still waiting for its call when
    // killer's callback destroys it.
    victim = std::make_unique<NamedListener>(journal, "victim");

    enSceneListenerList::instance().notifyLoaded(enName("DataScene/C.xml"));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(victim, nullptr);
}
