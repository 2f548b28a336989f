// The prototype makers: tables by name, makers installed per library and
// taken out again, and registration that skips what no maker knows.

#include "framework/app/enPrototypeMakers.h"

#include "core/tests/enLogCapture.h"
#include "framework/entities/enAIList.h"

#include <gtest/gtest.h>

namespace
{
// Adds only a type of its own to enAI, so a dynamic_cast to it can tell that an entry's make
// function really ran.
struct Marked : enAI
{
    Marked() : enAI(enName("Marked")) {}
};

// Both entries make a Marked; the lookup goes by the entry's name alone, whatever the made object
// is called.
const std::array kTable = {
    enPrototypeEntry<enAI>{"Marked", makePrototype<enAI, Marked>},
    enPrototypeEntry<enAI>{"Other", makePrototype<enAI, Marked>},
};

// Binds the table to a plain function, because install takes a function pointer that accepts
// nothing but the class name.
std::unique_ptr<enAI> makeFromTestTable(std::string_view name)
{
    return makeFromTable(kTable, name);
}

class enPrototypeMakersTest : public ::testing::Test
{
protected:
    // Both the makers and the behaviour list are shared by the whole process, so they are emptied
    // before each test and again after it.
    void SetUp() override
    {
        makers.reset();
        enAIList::instance().clear();
    }
    void TearDown() override { SetUp(); }

    enPrototypeMakers& makers = enPrototypeMakers::instance();
};
}

TEST_F(enPrototypeMakersTest, TablesMakeTheirClassesByExactName)
{
    std::unique_ptr<enAI> made = makeFromTable(kTable, "Marked");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<Marked*>(made.get()), nullptr);
    EXPECT_EQ(makeFromTable(kTable, "marked"), nullptr);
    EXPECT_EQ(makeFromTable(kTable, ""), nullptr);
    // With N = 0 the search loop has no pass and falls through to the null result.
    EXPECT_EQ(makeFromTable(std::array<enPrototypeEntry<enAI>, 0>{}, "Marked"), nullptr);
}

TEST_F(enPrototypeMakersTest, AClassIsMadeOnlyByTheMakerOfItsLibrary)
{
    // The same class name under two libraries, so a different result can only come from the
    // library.
    const enPrototypeName inRace{"Marked", enLibrary::race};
    const enPrototypeName inMedia{"Marked", enLibrary::media};
    EXPECT_EQ(makers.makeBehaviour(inRace), nullptr) << "no maker installed";

    makers.install(enLibrary::race, makeFromTestTable, nullptr);
    EXPECT_NE(makers.makeBehaviour(inRace), nullptr);
    EXPECT_EQ(makers.makeBehaviour(inMedia), nullptr);
    EXPECT_EQ(makers.makeParams({"Marked", enLibrary::race}), nullptr);

    makers.install(enLibrary::race, nullptr, nullptr);
    EXPECT_EQ(makers.makeBehaviour(inRace), nullptr);

    // The framework's own classes need no installing, and come back after a reset.
    EXPECT_NE(makers.makeBehaviour({"gaKorlanBootAI", enLibrary::framework}), nullptr);
    EXPECT_NE(makers.makeParams({"enSurfaceTypeParser", enLibrary::framework}), nullptr);
    // Null takes out the framework's maker like any other; the reset below is what puts it back.
    makers.install(enLibrary::framework, nullptr, nullptr);
    EXPECT_EQ(makers.makeBehaviour({"gaKorlanBootAI", enLibrary::framework}), nullptr);
    makers.reset();
    EXPECT_NE(makers.makeBehaviour({"gaKorlanBootAI", enLibrary::framework}), nullptr);
}

TEST_F(enPrototypeMakersTest, RegistrationKeepsTheListOrderAndSkipsWhatIsNotBuilt)
{
    makers.install(enLibrary::race, makeFromTestTable, nullptr);
    const enPrototypeName names[] = {{"Other", enLibrary::race},
                                     {"Missing", enLibrary::race},
                                     {"Marked", enLibrary::race},
                                     {"Missing", enLibrary::race}};
    makers.registerBehaviours(names); // the names interned once before the log is watched
    enAIList::instance().clear();
    // Forgets that Missing was already reported, which would otherwise keep the log silent, but
    // also takes out the race maker, so that is installed again.
    makers.reset();
    makers.install(enLibrary::race, makeFromTestTable, nullptr);
    enLogCapture log;
    makers.registerBehaviours(names);
    // Of the four names, Other and Marked are built and the two Missing entries are skipped. The
    // second Missing adds no line to the log.
    ASSERT_EQ(enAIList::instance().getCount(), 2);
    EXPECT_EQ(log.text(), "enPrototypeMakers: behaviour class Missing is not built - not registered\n");
}
