// Deferred actions: run once, in order, with actions queued while running
// taken in the same pass; clear drops them unrun; the dump lists them.

#include "framework/entities/enActionManager.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Drives the shared action manager with actions that write to a journal both when they run and
// when they are destroyed, so one list of strings shows order, run count and lifetime together.
// The fixture empties the manager around each test, because the instance outlives the test and
// would hand leftover actions to the next one. An action may carry a callback, which lets a test
// queue more work from inside runAll.
class JournalAction : public enAction
{
public:
    JournalAction(std::vector<std::string>& journal, std::string label, std::function<void()> then = {})
        : m_journal(journal), m_label(std::move(label)), m_then(std::move(then))
    {
    }
    ~JournalAction() override { m_journal.push_back(m_label + " destroyed"); }

    void run() override
    {
        m_journal.push_back(m_label + " run");
        if (m_then)
            m_then();
    }

private:
    std::vector<std::string>& m_journal;
    std::string m_label;
    std::function<void()> m_then;
};

class enActionManagerTest : public testing::Test
{
protected:
    void SetUp() override { actions.clear(); }
    // A pending action writes to the journal from its destructor, so it must go here, while the
    // fixture's journal still exists.
    void TearDown() override { actions.clear(); }

    enActionManager& actions = enActionManager::instance();
    std::vector<std::string> journal;
};

TEST_F(enActionManagerTest, EmptyListRunsNothing)
{
    actions.runAll();
    EXPECT_EQ(actions.getCount(), 0);
    EXPECT_TRUE(journal.empty());
}

TEST_F(enActionManagerTest, EachActionRunsOnceInOrderAndActionsItQueuesRunInTheSamePass)
{
    // The callback adds to the list while runAll is working through it; the new action goes behind
    // "second", which was queued earlier.
    actions.add(std::make_unique<JournalAction>(journal, "first", [this] {
        actions.add(std::make_unique<JournalAction>(journal, "queued by first"));
    }));
    actions.add(std::make_unique<JournalAction>(journal, "second"));

    actions.runAll();
    // Each action is destroyed before the next one runs, not in a sweep at the end.
    const std::vector<std::string> expected = {"first run",  "first destroyed",           "second run",
                                               "second destroyed", "queued by first run", "queued by first destroyed"};
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(actions.getCount(), 0);

    journal.clear();
    actions.runAll(); // the next step: nothing runs twice
    EXPECT_TRUE(journal.empty());
}

TEST_F(enActionManagerTest, ClearDestroysWithoutRunning)
{
    actions.add(std::make_unique<JournalAction>(journal, "dropped"));
    actions.clear();
    EXPECT_EQ(journal, std::vector<std::string>{"dropped destroyed"});
    actions.runAll();
    EXPECT_EQ(journal.size(), 1u);
}

TEST_F(enActionManagerTest, DumpListsEveryPendingAction)
{
    auto first = std::make_unique<JournalAction>(journal, "a");
    auto second = std::make_unique<JournalAction>(journal, "b");
    // The addresses are printed before the moves below, which leave first and second null.
    char expected[128];
    std::snprintf(expected, sizeof expected, "enActionManager:\n  [%p]\n  [%p]\n", static_cast<void*>(first.get()),
                  static_cast<void*>(second.get()));
    actions.add(std::move(first));
    actions.add(std::move(second));

    enLogCapture log;
    actions.dump();
    EXPECT_EQ(log.text(), expected);
}

} // namespace
