/*
 * Drives the command manager with commands that note each run, redo, undo and deletion in a
 * journal owned by the fixture. Tests compare the journal with the expected entries, next to the
 * cursor and the names left in the list, so the order of calls is checked as well as the end
 * state. Several tests empty the journal after their setup, so that what follows comes from the
 * step under test.
 */
#include "framework/debug/enCommandManager.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

// Writes what happens to it into a shared journal, so tests see order and deletion.
class JournalCmd : public wsMainCmd
{
public:
    JournalCmd(const char* name, std::vector<std::string>& journal) : wsMainCmd(name), m_journal(journal) {}
    // getName() still works here because the base part is destroyed only after this body. The
    // journal has to outlive the command for the same note.
    ~JournalCmd() override { note("delete"); }

    bool run() override
    {
        note("run");
        return getName()[0] != 'F'; // "F..." commands fail
    }
    void redo() override { note("redo"); }
    void undo() override { note("undo"); }

private:
    void note(const char* what) { m_journal.push_back(std::string(what) + " " + getName()); }

    std::vector<std::string>& m_journal;
};

class CommandManagerTest : public ::testing::Test
{
protected:
    // The command keeps a reference to the fixture's journal, not a copy, so all commands of a
    // test write into one sequence.
    std::unique_ptr<wsMainCmd> make(const char* name) { return std::make_unique<JournalCmd>(name, journal); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < manager.getCount(); ++i)
            out.emplace_back(manager.getCommand(i)->getName());
        return out;
    }

    // Must stay declared before the manager: members are destroyed in reverse order, so the
    // manager goes first and its commands can still note their deletion here.
    std::vector<std::string> journal;
    // googletest builds a new fixture for each test, so no history carries over as it would with
    // the shared instance.
    enCommandManager manager;
};

TEST_F(CommandManagerTest, ExecutingAfterUndoDropsTheUndoneCommands)
{
    manager.execute(make("A"));
    manager.execute(make("B"));
    manager.execute(make("C"));
    // The two undos take the cursor from 3 to 1, which leaves B and C undone but still in the
    // list.
    manager.undo();
    manager.undo();
    EXPECT_EQ(manager.getCursor(), 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "C"})) << "undone commands stay for a redo";

    journal.clear();
    manager.execute(make("D"));
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "D"}));
    EXPECT_EQ(manager.getCursor(), 2);
    // The undone ones are deleted before the new one runs.
    ASSERT_EQ(journal.size(), 3u);
    // As the last of three entries, the run proves that both deletions came before it. The
    // searches below leave open which of the two was first.
    EXPECT_EQ(journal[2], "run D");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "delete B"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "delete C"), journal.end());
}

TEST_F(CommandManagerTest, UndoAndRedoWalkTheCursorAndStopAtTheEnds)
{
    manager.undo();
    manager.redo();
    EXPECT_TRUE(journal.empty()) << "an empty list does nothing";

    manager.execute(make("A"));
    manager.execute(make("B"));
    journal.clear();
    manager.redo();
    EXPECT_TRUE(journal.empty()) << "redo with the cursor at the end";
    EXPECT_EQ(manager.getCursor(), 2);

    manager.undo();
    manager.undo();
    // One call more than there are commands, so this one meets the cursor at 0 and must leave no
    // entry.
    manager.undo();
    EXPECT_EQ(journal, (std::vector<std::string>{"undo B", "undo A"})) << "undo with cursor 0 does nothing";
    EXPECT_EQ(manager.getCursor(), 0);

    journal.clear();
    manager.redo();
    EXPECT_EQ(journal, (std::vector<std::string>{"redo A"}));
    EXPECT_EQ(manager.getCursor(), 1);
}

TEST_F(CommandManagerTest, ExecuteGivesTheCommandsResultAndRunsItOnce)
{
    EXPECT_TRUE(manager.execute(make("A")));
    // A failing command still joins the list, while the null one below does not, hence a count of
    // 2 after three calls.
    EXPECT_FALSE(manager.execute(make("Fails")));
    EXPECT_FALSE(manager.execute(nullptr));
    EXPECT_EQ(manager.getCount(), 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"run A", "run Fails"}));

    wsMainCmd plain("?");
    EXPECT_TRUE(plain.run()) << "the base does nothing and succeeds";
}

TEST_F(CommandManagerTest, ClearDeletesFromTheLastToTheFirst)
{
    manager.execute(make("A"));
    manager.execute(make("B"));
    manager.execute(make("C"));
    // Drops the three run entries, so only the deletions made by clear are compared.
    journal.clear();
    manager.clear();
    EXPECT_EQ(journal, (std::vector<std::string>{"delete C", "delete B", "delete A"}));
    EXPECT_EQ(manager.getCursor(), 0);
    EXPECT_EQ(manager.getCount(), 0);
}

TEST_F(CommandManagerTest, DumpMarksTheCommandAtTheCursor)
{
    manager.execute(make("A"));
    manager.execute(make("B"));
    {
        enLogCapture log;
        manager.dump();
        char expected[256];
        // How %p looks depends on the C library, so the expected text is formatted from the same
        // pointers and not written out.
        std::snprintf(expected, sizeof expected, "enCommandManager: Cursor [2] List [2]\n  [  ] [A] (%p)\n  [  ] [B] (%p)\n",
                      static_cast<void*>(manager.getCommand(0)), static_cast<void*>(manager.getCommand(1)));
        EXPECT_EQ(log.text(), expected);
        EXPECT_EQ(log.text().find("[=>]"), std::string::npos) << "the cursor is past the last command";
    }
    // Brings the cursor to 1, the index of B, so the mark now belongs on B's line.
    manager.undo();
    enLogCapture log;
    manager.dump();
    EXPECT_NE(log.text().find("Cursor [1] List [2]\n"), std::string::npos);
    EXPECT_NE(log.text().find("  [=>] [B] ("), std::string::npos);
    EXPECT_NE(log.text().find("  [  ] [A] ("), std::string::npos);
}

// Compares addresses and executes nothing, so the shared history is left as it was. The suite has
// its own name because googletest does not allow TEST and TEST_F in one suite.
TEST(CommandManager, TheInstanceIsOneObject)
{
    EXPECT_EQ(&enCommandManager::instance(), &enCommandManager::instance());
}

} // namespace
