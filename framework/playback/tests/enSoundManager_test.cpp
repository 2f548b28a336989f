// The sound hub and its records: one-shot queue, registration and release by
// handle, the reset, entity following and listeners, and the engine voice's
// curve table with its life beyond the voice.

#include "framework/playback/enSoundManager.h"

#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <memory>
#include <thread>

namespace
{

// Gives each test an empty hub. Handles and the registration count still run on from test to test,
// so tests compare handles with each other and not with fixed numbers.
class enSoundManagerTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        resetHub();
    }

    void TearDown() override
    {
        resetHub();
        EntityTest::TearDown();
    }

    void resetHub()
    {
        hub.reset();
        // Clears what reset has just moved to the released lists; the other way round, those
        // handles would stay.
        hub.clearReleased();
    }

    enSoundManager& hub = enSoundManager::instance();
};

TEST_F(enSoundManagerTest, OneShotsQueueInOrderAndCountUp)
{
    // The result is the queue's length after the push, hence 1 here and 2 for the next call.
    EXPECT_EQ(hub.playSound(enName("Frontend/ButtonClick")), 1);
    EXPECT_EQ(hub.playSoundScaled(enName("Frontend/Browse"), 0.6f, 1.5f), 2);

    const std::vector<enSoundRequest> queued = hub.takeOneShots();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].sound, enName("Frontend/ButtonClick"));
    EXPECT_EQ(queued[0].volume, 1.0f);
    EXPECT_EQ(queued[0].pitch, 1.0f);
    EXPECT_EQ(queued[0].word, 0u);
    EXPECT_EQ(queued[1].volume, 0.6f);
    EXPECT_EQ(queued[1].pitch, 1.5f);
    EXPECT_TRUE(hub.getOneShots().empty());
    // Back to 1 after the queue was taken, so the result is no running total.
    EXPECT_EQ(hub.playSound(enName("Frontend/ButtonClick")), 1);
}

TEST_F(enSoundManagerTest, RecordsHaveTheirDefaultsAndRegisterThemselves)
{
    enSoundEmitter emitter(enName("Environment/birds"));
    enEngineVoice voice(enName("vehicles/rev9"));

    EXPECT_EQ(emitter.soundName, enName("Environment/birds"));
    EXPECT_TRUE(emitter.changed);
    EXPECT_EQ(emitter.creationWord, 0u);
    EXPECT_FALSE(emitter.started);
    EXPECT_FALSE(emitter.failed);
    EXPECT_FALSE(emitter.play);
    EXPECT_TRUE(emitter.loop);
    EXPECT_EQ(emitter.volume, 1.0f);
    EXPECT_EQ(emitter.pitch, 1.0f);
    EXPECT_EQ(emitter.nearDistance, 8000.0f);
    EXPECT_EQ(emitter.farDistance, 9000.0f);
    EXPECT_EQ(emitter.attached.get(), nullptr);

    EXPECT_TRUE(voice.changed);
    EXPECT_EQ(voice.volume, 1.0f);
    EXPECT_EQ(voice.factor, 1.5f);
    EXPECT_EQ(voice.revs, 0.0f);
    EXPECT_EQ(voice.nearDistance, 8000.0f);
    EXPECT_EQ(voice.farDistance, 9000.0f);

    // Both records are on the stack: the hub holds their addresses without owning them, and their
    // destructors take them out again.
    EXPECT_EQ(hub.getEmitters(), std::vector<enSoundEmitter*>{&emitter});
    EXPECT_EQ(hub.getVoices(), std::vector<enEngineVoice*>{&voice});
    EXPECT_NE(emitter.getHandle(), 0u);
    EXPECT_NE(voice.getHandle(), 0u);
    // Emitters and voices draw from one counter, so their handles differ even though they are
    // released to separate lists.
    EXPECT_NE(emitter.getHandle(), voice.getHandle());
}

TEST_F(enSoundManagerTest, ReleasedRecordsAreNamedByHandleOnceEach)
{
    auto first = std::make_unique<enSoundEmitter>(enName("a"));
    auto second = std::make_unique<enSoundEmitter>(enName("b"));
    auto voice = std::make_unique<enEngineVoice>(enName("rev"));
    // The handles are copied while the records live, as they are the only names left once the
    // owners free them.
    const enSoundHandle firstHandle = first->getHandle();
    const enSoundHandle secondHandle = second->getHandle();
    const enSoundHandle voiceHandle = voice->getHandle();

    second->unregister(); // as the race countdown does before freeing its sound
    // The destructor unregisters again, but the emitter is no longer in the live list, so its
    // handle is not added twice.
    second.reset();
    first.reset();
    voice.reset();

    // The records are freed: the released lists hold values, never their addresses.
    EXPECT_EQ(hub.getReleasedEmitters(), (std::vector<enSoundHandle>{secondHandle, firstHandle}));
    // Voices have a released list of their own, so the order between an emitter and a voice is not
    // recorded.
    EXPECT_EQ(hub.getReleasedVoices(), std::vector<enSoundHandle>{voiceHandle});
    EXPECT_TRUE(hub.getEmitters().empty());
    EXPECT_TRUE(hub.getVoices().empty());

    // A new record never takes a released one's handle.
    enSoundEmitter later(enName("c"));
    for (enSoundHandle released : {firstHandle, secondHandle, voiceHandle})
        EXPECT_NE(later.getHandle(), released);

    hub.clearReleased();
    EXPECT_TRUE(hub.getReleasedEmitters().empty());
    EXPECT_TRUE(hub.getReleasedVoices().empty());
}

TEST_F(enSoundManagerTest, ResetReleasesEveryRecordInOrderAndKeepsOneListener)
{
    enSoundEmitter a(enName("a"));
    enSoundEmitter b(enName("b"));
    enEngineVoice v(enName("v"));
    hub.playSound(enName("shot"));
    // Three cameras raise the listener count above 1, so that the reset's return to one listener
    // can be seen.
    enCameraManager::instance().setCamerasInUse(3);
    hub.update();
    ASSERT_EQ(hub.getListenerCount(), 3);

    hub.reset();

    EXPECT_EQ(hub.getReleasedEmitters(), (std::vector<enSoundHandle>{a.getHandle(), b.getHandle()}));
    EXPECT_EQ(hub.getReleasedVoices(), std::vector<enSoundHandle>{v.getHandle()});
    EXPECT_TRUE(hub.getEmitters().empty());
    EXPECT_TRUE(hub.getVoices().empty());
    EXPECT_TRUE(hub.getOneShots().empty());
    EXPECT_EQ(hub.getListenerCount(), 1);
    // The owners free their records later: no second release.
    hub.clearReleased();
    // The reset already took this emitter out of the live list, so unregistering finds nothing.
    // The destructors at the end of the test go the same way.
    a.unregister();
    EXPECT_TRUE(hub.getReleasedEmitters().empty());
}

TEST_F(enSoundManagerTest, UpdateFollowsEntitiesAndLetsKilledOnesGoAfterOneMoreCopy)
{
    enEntity* walker = new enEntity;
    walker->get3d().transform.setPosition({1.0f, 2.0f, 3.0f});
    enSoundEmitter emitter(enName("steps"));
    enEngineVoice voice(enName("engine"));
    // One entity may carry several records; each holds its own reference and is let go on its own.
    emitter.attached = walker;
    voice.attached = walker;
    // New records start out changed, so the flags are lowered to show that update raises them.
    emitter.changed = false;
    voice.changed = false;

    hub.update();
    EXPECT_EQ(emitter.position.y, 2.0f);
    EXPECT_EQ(voice.position.z, 3.0f);
    EXPECT_TRUE(emitter.changed);
    EXPECT_TRUE(voice.changed);

    walker->get3d().transform.setPosition({7.0f, 8.0f, 9.0f});
    // Killed after the move and before the update, so the hub has one last new position to pick
    // up.
    walker->kill();
    emitter.changed = false;
    hub.update();
    EXPECT_EQ(emitter.position.x, 7.0f) << "the killed entity's position, once more";
    EXPECT_EQ(voice.position.x, 7.0f);
    EXPECT_TRUE(emitter.changed);
    EXPECT_EQ(emitter.attached.get(), nullptr);
    EXPECT_EQ(voice.attached.get(), nullptr);

    emitter.changed = false;
    // With no entity attached, the update returns before it touches the position or the flag.
    hub.update();
    EXPECT_FALSE(emitter.changed) << "detached records keep their last position";
    EXPECT_EQ(emitter.position.x, 7.0f);
}

TEST_F(enSoundManagerTest, EntityDeletedWithoutAKillIsNeverFollowed)
{
    enEntity* entity = new enEntity;
    enSoundEmitter emitter(enName("hum"));
    emitter.attached = entity;
    manager.clear(); // the scene reset deletes entities without killing them
    // The reference itself reads as null once the entity is deleted, so update needs no kill mark
    // to stop following.
    EXPECT_EQ(emitter.attached.get(), nullptr);
    emitter.changed = false;
    hub.update();
    EXPECT_FALSE(emitter.changed);
}

TEST_F(enSoundManagerTest, ListenersAreTheCamerasInUseInSlotOrder)
{
    enCameraManager& cameras = enCameraManager::instance();
    cameras.setCamerasInUse(2);
    cameras.getCamera(0).current.setPosition({10.0f, 0.0f, 0.0f});
    cameras.getCamera(1).current.setPosition({0.0f, 20.0f, 0.0f});
    // Placed but not in use: with two cameras in use, update stops after slot 1 and this position
    // is not copied.
    cameras.getCamera(2).current.setPosition({0.0f, 0.0f, 30.0f});

    hub.update();

    ASSERT_EQ(hub.getListenerCount(), 2);
    EXPECT_EQ(hub.getListener(0).x, 10.0f);
    EXPECT_EQ(hub.getListener(1).y, 20.0f);
}

TEST_F(enSoundManagerTest, CurveTableHoldsTheBuiltInCurvesAndItsEdges)
{
    enEngineVoice voice(enName("rev"));
    // Places and the values expected there. Row 9, column 1 is index 91, the second value of the
    // fourth y row: 249. Two INT_MAX make 23622320117, which overflows an int but fits the wider
    // type used for the index, and is then refused.
    const struct
    {
        int row;
        int column;
        std::int16_t expected;
    } cases[] = {
        {0, 0, 0}, {0, 5, 2672}, {1, 1, 608}, {2, 2, 1136}, {5, 8, 4096}, {0, 9, -1},
        {6, 4, 128}, {7, 0, 200}, {9, 1, 249}, {10, 7, 304}, {11, 8, 235},
        {11, 9, -1},  // the last entry
        {12, 0, 0},   // index 120: outside
        {0, 120, 0},  // index 120: outside
        {-1, 0, 0},   // negative index
        {INT_MAX, INT_MAX, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "(" << c.row << ", " << c.column << ")");
        EXPECT_EQ(voice.curveValue(c.row, c.column), c.expected);
    }
    for (int row = 0; row < 12; ++row)
        EXPECT_EQ(voice.curveValue(row, 9), -1) << "every row ends in -1: " << row;

    voice.setCurveValue(3, 4, 1234);
    voice.setCurveValue(12, 0, 99); // ignored
    voice.setCurveValue(0, 120, 99);
    // This place is index -10 + 9 = -1, just before the table.
    voice.setCurveValue(-1, 9, 99);
    EXPECT_EQ(voice.curveValue(3, 4), 1234);
    // The refused writes aimed just past the end and just before the start, so the last and first
    // entries must be unchanged.
    EXPECT_EQ(voice.curveValue(11, 9), -1);
    EXPECT_EQ(voice.curveValue(0, 0), 0);
}

TEST_F(enSoundManagerTest, CurveTableOutlivesTheVoiceForItsReaders)
{
    auto voice = std::make_unique<enEngineVoice>(enName("rev"));
    voice->setCurveValue(6, 1, 555);
    // A second share in the table, which then has two owners: the voice and this pointer.
    std::shared_ptr<const enEngineCurveTable> streamerShare = voice->curveTable();

    // Gives up the voice's share only; the table lives on through the other one.
    voice.reset();

    // Row 6, column 1 is index 6 * 10 + 1 = 61, the entry written above.
    EXPECT_EQ(streamerShare->get(61), 555);
    EXPECT_EQ(streamerShare->get(119), -1);
}

TEST_F(enSoundManagerTest, StreamerReadsWholeEntriesWhileTheGameWritesAndFreesTheVoice)
{
    // Each value repeats one byte, and the two bytes differ. A read that mixed halves of both
    // would give 0x017E or 0x7E01, which is neither value and counts as torn.
    constexpr std::int16_t kOld = 0x0101;
    constexpr std::int16_t kNew = 0x7E7E;
    constexpr int kReads = 20000;
    auto voice = std::make_unique<enEngineVoice>(enName("rev"));
    // The whole row is set before the thread starts, since the built-in values would be counted as
    // torn too.
    for (int column = 0; column < 10; ++column)
        voice->setCurveValue(6, column, kOld);

    std::atomic<bool> go{false};
    std::atomic<int> torn{0};
    // The thread gets its own share of the table by value, so it never touches the voice. The two
    // atomics are captured by reference and must live until the join.
    std::thread streamer([table = voice->curveTable(), &go, &torn] {
        // Holds the reads back until the writer is about to begin, so that the two loops are
        // likely to overlap.
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < kReads; ++i)
        {
            // Indices 60 to 69 are row 6, the row the game side writes.
            const std::int16_t value = table->get(60 + i % 10);
            if (value != kOld && value != kNew)
                torn.fetch_add(1);
        }
    });
    go.store(true);
    // i % 10 is odd just when i is, so odd columns get kNew and even ones get kOld again.
    for (int i = 0; i < 1000; ++i)
        voice->setCurveValue(6, i % 10, (i & 1) != 0 ? kNew : kOld);
    voice.reset(); // while the streamer may still be reading
    // Joined before the check, so the count is final and the captured locals are no longer in use.
    streamer.join();

    EXPECT_EQ(torn.load(), 0);
}

} // namespace
