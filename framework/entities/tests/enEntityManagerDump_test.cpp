// The dumps of the entity manager and of the behaviour registry, with their
// exact texts.

#include "framework/entities/enEntityManager.h"

#include "core/tests/enLogCapture.h"
#include "framework/entities/enAIList.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{

// Builds a small world with entities at different stages of their life and compares the manager's
// dump with the full expected text; the registry of AI prototypes gets the same treatment. The
// expected text holds entity addresses, which differ from run to run, so line() prints them from
// the live pointers. The log is captured just around the dump, after the setup, to keep other log
// output out of the comparison.
class enEntityManagerDumpTest : public EntityTest
{
protected:
    void TearDown() override
    {
        // The registry is a shared instance that the last test fills, so it is emptied here for
        // the tests that follow.
        enAIList::instance().clear();
        EntityTest::TearDown();
    }

    static std::string line(const enEntity* entity, const char* rest)
    {
        char text[512];
        std::snprintf(text, sizeof text, "[%p] %s\n", static_cast<const void*>(entity), rest);
        return text;
    }
};

TEST_F(enEntityManagerDumpTest, ListsEveryEntityByListAndPriority)
{
    // Interned before the capture: the name table logs its first allocation.
    const enName tree("Tree");
    const enName model("props\\tree");
    const enName runner("Runner");
    const enName doomed("Doomed");
    const enName newborn("Newborn");

    enEntity* first = makeJournalled("first", 6);
    first->setName(tree);
    first->get3d().setModelName(model);
    first->setGroup(2);
    // The dump cuts fractions off toward zero: 1.9, -2.7 and 300.2 print as 1, -2 and 300.
    first->get3d().transform.setPosition({1.9f, -2.7f, 300.2f});
    first->setHitMask(1);

    enEntity* second = new enEntity;
    second->setName(runner);
    second->setGroup(0);
    second->get3d().flags &= ~en3d::kVisible;
    second->setShownS(true);
    auto animation = std::make_unique<enAnimState>();
    animation->current.time = 1.5f;
    // At speed 0 the tick below leaves the time at 1.5, which the dump prints as 1.50.
    animation->current.speed = 0.0f;
    second->setAnimation(std::move(animation));

    enEntity* third = new enEntity;
    third->setName(doomed);
    // The tick takes the first three entities in. Killed afterwards, third stays on its tick list
    // as well and so appears twice in the dump, while fourth, made later, still waits on the make
    // list.
    manager.tick();
    third->kill();
    enEntity* fourth = new enEntity;
    fourth->setName(newborn);

    enLogCapture log;
    manager.dump();

    const std::string expected =
        "enEntityManager\n"
        "{\n"
        "  KillList\n"
        "  {\n"
        "    " + line(third, "Name [Doomed] Model [Null] Group [-1] Pos [0 0 0] Animation [No - 0.00] Flags [KV]") +
        "    \n"
        "  }\n"
        "  MakeList\n"
        "  {\n"
        "    " + line(fourth, "Name [Newborn] Model [Null] Group [-1] Pos [0 0 0] Animation [No - 0.00] Flags [V]") +
        "    \n"
        "  }\n"
        "  TickList\n"
        "  {\n"
        "    Tick Priority(6)\n"
        "    {\n"
        "      " + line(first, "Name [Tree] Model [props\\tree] Group [2] Pos [1 -2 300] Animation [No - 0.00] Flags [HV]") +
        "        AI[0] Name [JournalAI]\n"
        "    }\n"
        "    Tick Priority(3)\n"
        "    {\n"
        "      " + line(second, "Name [Runner] Model [Null] Group [0] Pos [0 0 0] Animation [Yes - 1.50] Flags [S]") +
        "      " + line(third, "Name [Doomed] Model [Null] Group [-1] Pos [0 0 0] Animation [No - 0.00] Flags [KV]") +
        "    }\n"
        "  }\n"
        "}\n";
    EXPECT_EQ(log.text(), expected);
}

TEST_F(enEntityManagerDumpTest, EmptyManagerHasNoPriorityBlocks)
{
    enLogCapture log;
    manager.dump();
    EXPECT_EQ(log.text(), "enEntityManager\n{\n  KillList\n  {\n  }\n  MakeList\n  {\n  }\n  TickList\n  {\n  }\n}\n");
}

TEST_F(enEntityManagerDumpTest, RegistryDumpNamesEveryPrototypeInOrder)
{
    enAIList& registry = enAIList::instance();
    registry.clear();
    registry.registerPrototype(std::make_unique<enAI>(enName("aiFollowCamera")));
    registry.registerPrototype(std::make_unique<enAI>(enName("enAiSoundSource")));

    enLogCapture log;
    registry.dump();

    // The capacity is read back, since it depends on how the registry's storage grows; size and
    // order follow from the two registrations.
    EXPECT_EQ(log.text(), "enAIList(size 2 capacity " + std::to_string(registry.getCapacity()) +
                              ")\n{\n  Name [aiFollowCamera]\n  Name [enAiSoundSource]\n}\n");
}

} // namespace
