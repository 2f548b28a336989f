// Pace-note triggers handing a car's note over, with cars placed by hand.
#include "game/race/splits/gaRacePaceNoteAI.h"

#include "game/race/tests/gaRaceTest.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

namespace
{
// One car with vehicle data and an empty world; each test places its own triggers and then ticks
// the manager by hand.
class gaRacePaceNoteTest : public gaRaceTest
{
protected:
    void SetUp() override
    {
        gaRaceTest::SetUp();
        broker.setInt(enName("Race/NumCars"), 1);
        broker.setXmlData(enName("Car0"), std::make_unique<gaVehicleOutputData>());
    }

    // The reference is taken before the behaviour is moved into the entity, as the unique_ptr is
    // null afterwards. It stays usable as long as the entity keeps the behaviour.
    gaRacePaceNoteAI& makeTrigger(std::int32_t trigger, std::int32_t note, const geF3v& position)
    {
        auto behaviour = std::make_unique<gaRacePaceNoteAI>();
        behaviour->triggerId = trigger;
        behaviour->noteId = note;
        gaRacePaceNoteAI& made = *behaviour;
        auto* egg = new enEntity;
        egg->get3d().transform.setPosition(position);
        egg->setAI(0, std::move(behaviour));
        return made;
    }

    void moveCar(const geF3v& position)
    {
        dynamic_cast<gaVehicleOutputData*>(broker.getXmlData(enName("Car0")))->values.position = position;
    }
    std::int32_t note() { return broker.getInt(enName("Race/Car0/PaceNote")); }
    std::int32_t owner() { return broker.getInt(enName("Race/Car0/PaceNoteOwner")); }
};
} // namespace

TEST_F(gaRacePaceNoteTest, ACarWithinTheDistanceGetsTheNoteAndLosesItOnTheDistance)
{
    makeTrigger(7, 12, {});
    EXPECT_EQ(note(), -1);
    moveCar({19.9f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(note(), 12);
    EXPECT_EQ(owner(), 7);
    // The distance itself counts as outside: 19.9 gets the note, exactly 20 loses it, and note and
    // owner both go back to -1.
    moveCar({20.0f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(note(), -1);
    EXPECT_EQ(owner(), -1);
}

TEST_F(gaRacePaceNoteTest, EveryThirdUpdateIsSkipped)
{
    makeTrigger(7, 12, {});
    manager.tick();
    manager.tick();
    // The car is far out of reach by the third tick, so the note that is still there shows that
    // this update did nothing. The fourth tick clears it.
    moveCar({100.0f, 0.0f, 0.0f});
    manager.tick(); // the third: skipped
    EXPECT_EQ(note(), 12);
    manager.tick();
    EXPECT_EQ(note(), -1);
}

TEST_F(gaRacePaceNoteTest, OfOverlappingTriggersTheLastUpdatedWinsAndOnlyTheSetterClears)
{
    makeTrigger(1, 10, {});
    makeTrigger(2, 20, {15.0f, 0.0f, 0.0f});
    // The car is 10 from trigger 1 and 5 from trigger 2, so both reach it. Trigger 2 was made
    // later, is updated later and overwrites the note.
    moveCar({10.0f, 0.0f, 0.0f});
    manager.tick();
    EXPECT_EQ(note(), 20);
    EXPECT_EQ(owner(), 2);
    // Now 23 from trigger 2 and 8 from trigger 1.
    moveCar({-8.0f, 0.0f, 0.0f}); // left trigger 2, still within trigger 1
    manager.tick();
    EXPECT_EQ(note(), 10);
    moveCar({30.0f, 0.0f, 0.0f}); // within trigger 2 only: 1 did not set it
    manager.tick();                // the third: skipped
    manager.tick();
    EXPECT_EQ(note(), 20);
    EXPECT_EQ(owner(), 2);
}
