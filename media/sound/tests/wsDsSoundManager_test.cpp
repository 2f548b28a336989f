/*
 * Drives the sound manager through whole steps against simulated sound and film devices, and
 * checks what it makes, releases and logs. Emitters and engine voices are records that register
 * themselves, and an update turns them into scene sounds and streams or drops those whose record
 * has gone. One-shots are queued on the shared enSoundManager and emptied by the same update. The
 * enabled setting and the failures planted in the machine decide whether a device exists, so they
 * must be set before the start or step they are meant to affect.
 */
#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDs3dBuffer.h"
#include "media/sound/wsDsSoundManager.h"
#include "platform/dshow/dshowGraph.h"
#include "platform/dshow/dshowMachine.h"

#include <memory>

namespace
{
using soundTest::waveBytes;

class SoundManagerTest : public soundTest::SoundFixture
{
protected:
    void TearDown() override
    {
        // The manager goes before the fixture is torn down, while the simulated devices are still
        // there for it to release. Left to the destructor, it would outlive the fixture's
        // TearDown.
        manager.reset();
        soundTest::SoundFixture::TearDown();
    }

    bool start() { return manager->init(win32::WindowHandle::None); }
    void step() { manager->update(); }

    // Counts every place where the text occurs, not whole lines, so callers pass the closing
    // newline too. Searching on from at + 1 moves past each match and ends the loop.
    int countLines(const std::string& line) const
    {
        const std::string text = log.text();
        int count = 0;
        for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
            ++count;
        return count;
    }

    std::unique_ptr<wsDsSoundManager> manager = std::make_unique<wsDsSoundManager>();
};

TEST_F(SoundManagerTest, StartsTheDeviceAndThePrimaryBuffer)
{
    ASSERT_TRUE(start());
    EXPECT_TRUE(manager->hasDevice());
    EXPECT_FALSE(manager->startPending());
    const dsWaveFormat primary = machine.primaryFormat();
    EXPECT_EQ(primary.samplesPerSecond, 44100u);
    EXPECT_EQ(primary.channels, 2);
    EXPECT_EQ(primary.bitsPerSample, 16);
    EXPECT_EQ(log.text(), "wsDsSoundManager: Primary buffer: 44100 Hz, 16 bits, 2 channels\n");
    EXPECT_NE(manager->musicGraph(), nullptr);
    // Starts at 0, full volume, so that a getVolume() that writes nothing can't pass for the
    // expected silence.
    std::int32_t volume = 0;
    ASSERT_NE(manager->musicAudio(), nullptr);
    manager->musicAudio()->getVolume(volume);
    EXPECT_EQ(volume, -10000) << "silent until music starts";
}

TEST_F(SoundManagerTest, DisabledAtStartMakesNothingUntilSwitchedOn)
{
    setEnabled(false);
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    writeSound("click", waveBytes({5, 6}));
    // Both records register before init() and have to wait, unlike the one-shots below, until a
    // device exists.
    enSoundEmitter emitter(enName("hum"));
    enEngineVoice voice(enName("hum"));
    ASSERT_TRUE(start());
    EXPECT_FALSE(manager->hasDevice());
    EXPECT_TRUE(log.writes.empty());

    for (int i = 0; i < 3; ++i)
    {
        // A one-shot asked for while sound is off is dropped in that step. If it stayed queued,
        // all three clicks would sound together once sound is switched on.
        enSoundManager::instance().playSound(enName("click"));
        step();
        EXPECT_TRUE(enSoundManager::instance().getOneShots().empty());
    }
    EXPECT_TRUE(machine.buffers().empty());
    EXPECT_FALSE(emitter.started);

    setEnabled(true);
    // This single step starts the device and also makes the sounds of the records that were
    // waiting.
    step();
    EXPECT_TRUE(manager->hasDevice());
    EXPECT_EQ(manager->countSceneSounds(), 1);
    EXPECT_EQ(manager->countEngineSounds(), 1);
    EXPECT_TRUE(emitter.started);
    EXPECT_TRUE(voice.started);
    EXPECT_FALSE(emitter.failed);
    EXPECT_FALSE(voice.failed);
}

TEST_F(SoundManagerTest, AFailedDeviceDropsOneShotsAndTurnsSoundOffAtShutdown)
{
    writeSound("click", waveBytes({5, 6}));
    // No count is given here, unlike the other planted failures, so the device stays unavailable
    // during both steps below and the start is still pending at shutdown.
    machine.fail(dsHeadlessOp::createDevice, dsError::Allocated);
    EXPECT_FALSE(start());
    EXPECT_TRUE(manager->startPending());
    for (int i = 0; i < 2; ++i)
    {
        enSoundManager::instance().playSound(enName("click"));
        step();
        EXPECT_TRUE(enSoundManager::instance().getOneShots().empty());
    }
    EXPECT_TRUE(machine.buffers().empty());
    // The setting survives while the start is pending; shutdown() is what turns it off if the
    // device never came.
    EXPECT_TRUE(enabled());
    manager->shutdown();
    EXPECT_FALSE(enabled());
}

TEST_F(SoundManagerTest, PrimaryBufferFailureNamesTheCodeAndSkipsTheFormat)
{
    struct Case
    {
        dsResult code;
        const char* name;
    };
    const Case cases[] = {
        {dsError::Unsupported, "DSERR_UNSUPPORTED\n"},
        {dsError::NoAggregation, "DSERR_NOAGGREGATION\n"},
        {dsError::OutOfMemory, "DSERR_OUTOFMEMORY\n"},
        {dsError::InvalidParam, "DSERR_INVALIDPARAM\n"},
        {dsError::Allocated, "DSERR_ALLOCATED\n"},
        {dsError::ControlUnavailable, "DSERR_CONTROLUNAVAIL\n"},
        {dsError::InvalidCall, "DSERR_INVALIDCALL\n"},
        {dsError::BadFormat, "DSERR_BADFORMAT\n"},
        {dsError::Uninitialized, "DSERR_UNINITIALIZED\n"},
        {dsError::BufferTooSmall, "DSERR_BUFFERTOOSMALL\n"},
        {dsError::Ds8Required, "DSERR_DS8_REQUIRED\n"},
        {dsError::Generic, "Unknown return code\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        // Clears what the previous case left in the machine, so it must come before the new
        // failures are planted.
        machine.reset();
        machine.fail(dsHeadlessOp::createPrimary, c.code, 1);
        machine.fail(dsHeadlessOp::getCaps, dsError::Generic, 1);
        machine.fail(dsHeadlessOp::setCooperativeLevel, dsError::InvalidParam, 1);
        EXPECT_TRUE(start()); // the game still plays through the secondary buffers
        // The longest line, with a 20-letter name and its newline, takes 82 characters and the
        // final zero, so 96 is enough. The names already end in a newline, so the format adds
        // none.
        char primary[96];
        std::snprintf(primary, sizeof primary, "wsDsSoundManager: Error creating primary buffer (%08x) - %s",
                      static_cast<unsigned>(c.code), c.name);
        // The whole log is compared, which fixes the order of the three calls and shows that no
        // line about the primary format follows.
        EXPECT_EQ(log.text(), std::string("wsDsSoundManager: Error getting caps: 80004005\n"
                                          "wsDsSoundManager: Error setting co-op: 80070057\n") +
                                  primary);
        // The same manager is started again in the next case, so it has to give up its device
        // first.
        manager->shutdown();
    }
}

TEST_F(SoundManagerTest, FormatFailuresAreLoggedAndTheStartGoesOn)
{
    // Each of the three failures hits a different stage of the start. The format is still read
    // back after setting it has failed, and without a film graph only the music is missing.
    machine.fail(dsHeadlessOp::setFormat, dsError::BadFormat, 1);
    machine.fail(dsHeadlessOp::getFormat, dsError::Generic, 1);
    dshowMachine::current().fail(dshowOp::createGraph, dshowError::Fail, 1);
    EXPECT_TRUE(start());
    EXPECT_EQ(manager->musicGraph(), nullptr);
    EXPECT_EQ(log.text(), "wsDsSoundManager: Error setting primary format: 88780064\n"
                          "wsDsSoundManager: Error getting primary format: 80004005\n"
                          "wsDsSoundManager: Warning - DirectShow init failed\n");
}

TEST_F(SoundManagerTest, AnEmitterThatCannotLoadFailsOnceUntilSoundIsSwitchedOffAndOn)
{
    ASSERT_TRUE(start());
    struct Case
    {
        const char* name;
        const char* sound;
        bool writeFile;
    };
    // The second case would name a file outside the audio folder; one is put there to show it is never opened.
    const Case cases[] = {{"missing file", "missing", false}, {"outside the audio folder", "..\\x", true}};
    fileTest::writeAll(m_root / "x.wav", waveBytes({1, 2, 3, 4}));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        enSoundEmitter emitter(enName(c.sound));
        // The first step tries to load and fails; the second must not try again, or the log would
        // hold the line twice.
        step();
        step();
        const std::string line = std::string("wsDsManager:  Failed to create 3d scene sound ") + c.sound + "\n";
        EXPECT_EQ(log.text(), line);
        EXPECT_TRUE(emitter.failed);
        // A failed emitter still counts as started, which marks it as dealt with. Switching sound
        // off clears the mark and so allows one new attempt.
        EXPECT_TRUE(emitter.started);
        EXPECT_EQ(manager->countSceneSounds(), 0);

        setEnabled(false);
        step();
        EXPECT_FALSE(emitter.started);
        setEnabled(true);
        log.clear();
        step();
        // Counts the line rather than comparing the log, because this step also starts the device
        // again and that can write lines of its own.
        EXPECT_EQ(countLines(line), 1);
    }
}

TEST_F(SoundManagerTest, AReleasedEmitterLosesItsBufferAfterItsRecordIsFreed)
{
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    ASSERT_TRUE(start());
    auto emitter = std::make_unique<enSoundEmitter>(enName("hum"));
    enSoundEmitter other(enName("hum"));
    emitter->play = true;
    step();
    ASSERT_EQ(manager->countSceneSounds(), 2);
    // Sounds are made in the order their emitters registered, so with two of them the buffer
    // before the last belongs to the first emitter.
    const auto buffer = machine.buffers()[machine.buffers().size() - 2];
    EXPECT_TRUE(buffer->playing);
    // Copied while the emitter exists, because the record is freed before the step that has to
    // find its sound by this handle.
    const enSoundHandle handle = emitter->getHandle();
    emitter.reset();
    step();
    EXPECT_EQ(manager->countSceneSounds(), 1);
    EXPECT_EQ(manager->findSceneSound(handle), nullptr);
    EXPECT_NE(manager->findSceneSound(other.getHandle()), nullptr);
    EXPECT_TRUE(buffer->released);
    EXPECT_FALSE(buffer->playing);
    EXPECT_TRUE(enSoundManager::instance().getReleasedEmitters().empty());

    // Registered and released between two steps: nothing to match.
    auto brief = std::make_unique<enSoundEmitter>(enName("hum"));
    // No step has seen this emitter, so there is no sound to remove, yet its handle must still
    // leave the released list or it would stay there for good.
    brief.reset();
    step();
    EXPECT_EQ(manager->countSceneSounds(), 1);
    EXPECT_TRUE(enSoundManager::instance().getReleasedEmitters().empty());
}

TEST_F(SoundManagerTest, SwitchedOffPositionUpdatesLeaveAPlayingSoundAsItWas)
{
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    ASSERT_TRUE(start());
    enSoundEmitter emitter(enName("hum"));
    emitter.play = true;
    step();
    step();
    const auto buffer = machine.buffers().back();
    // Taken after the sound has settled, as the level that the step without updates has to keep.
    const std::int32_t loud = buffer->volume;

    manager->setPositionUpdates(false);
    emitter.volume = 0.1f;
    step();
    EXPECT_EQ(buffer->volume, loud);

    manager->setPositionUpdates(true);
    // The lower volume was not lost while updates were off: the step reads it from the emitter as
    // soon as they are on again.
    step();
    EXPECT_LT(buffer->volume, loud);
}

TEST_F(SoundManagerTest, AReleasedVoiceStopsItsStream)
{
    writeSound("engine", waveBytes({100, 200, 300, 400, 500, 600}));
    ASSERT_TRUE(start());
    auto voice = std::make_unique<enEngineVoice>(enName("engine"));
    step();
    // A plain pointer into the manager's streams, so it must not be used after the step that
    // follows the voice's release.
    wsDsFxRevs* stream = manager->findEngineSound(voice->getHandle());
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->started());
    voice.reset();
    step(); // joins the thread however still the clock stands
    EXPECT_EQ(manager->countEngineSounds(), 0);
    EXPECT_EQ(wsThread::countStarted(), 0);
}

TEST_F(SoundManagerTest, OneShotsPlayAtTheirVolumeAndTheRecordedRate)
{
    writeSound("click", waveBytes({5, 6, 7, 8}, {.rate = 22050}));
    ASSERT_TRUE(start());
    // Volume 0.5 becomes -1000 on the curve. The last argument asks for double pitch, which the
    // frequency check below shows to have no effect.
    enSoundManager::instance().playSoundScaled(enName("click"), 0.5f, 2.0f);
    step();
    const auto buffer = machine.lastBuffer();
    ASSERT_NE(buffer, nullptr);
    EXPECT_TRUE(buffer->playing);
    EXPECT_FALSE(buffer->looping);
    EXPECT_EQ(buffer->volume, -1000);
    EXPECT_EQ(buffer->frequency, kDsFrequencyOriginal); // the pitch of a one-shot is not applied
    EXPECT_TRUE(enSoundManager::instance().getOneShots().empty());
}

TEST_F(SoundManagerTest, ReleasedCachedSamplesAreLoadedAgainAtTheNextPlay)
{
    writeSound("click", waveBytes({5, 6}));
    ASSERT_TRUE(start());
    enSoundManager::instance().playSound(enName("click"));
    step();
    const auto first = machine.lastBuffer();
    manager->releaseCachedSamples();
    EXPECT_TRUE(first->released);
    // Three samples of two bytes make 6 bytes against 4 before, so the size tells whether the new
    // file was read or the old samples were kept.
    writeSound("click", waveBytes({7, 8, 9}));
    enSoundManager::instance().playSound(enName("click"));
    step();
    const auto second = machine.lastBuffer();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->size(), 6u);
    EXPECT_TRUE(second->playing);
}

TEST_F(SoundManagerTest, SwitchingOffReleasesEverythingAndOnRemakesIt)
{
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    ASSERT_TRUE(start());
    enSoundEmitter emitter(enName("hum"));
    enEngineVoice voice(enName("hum"));
    step();
    ASSERT_EQ(manager->countSceneSounds(), 1);
    ASSERT_EQ(manager->countEngineSounds(), 1);
    // The emitter and the voice live on through the switch, and their records are what the sounds
    // are made from again.
    setEnabled(false);
    step();
    EXPECT_FALSE(manager->hasDevice());
    EXPECT_EQ(manager->countSceneSounds(), 0);
    EXPECT_EQ(manager->countEngineSounds(), 0);
    EXPECT_EQ(machine.countPlaying(), 0);
    EXPECT_FALSE(enabled()); // no start was pending: the setting is the player's
    setEnabled(true);
    step();
    EXPECT_EQ(manager->countSceneSounds(), 1);
    EXPECT_EQ(manager->countEngineSounds(), 1);
}

TEST_F(SoundManagerTest, StatsListEveryBufferAndTheTotals)
{
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    ASSERT_TRUE(start());
    enSoundEmitter first(enName("hum"));
    enSoundEmitter second(enName("hum"));
    step();
    log.clear();
    manager->printStats();
    const std::string text = log.text();
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the report opens with the title.
    EXPECT_EQ(text.rfind("\nAudio Stats\n\n", 0), 0u);
    EXPECT_NE(text.find("hum                                 8 bytes, voice playback in software\n"),
              std::string::npos);
    // Each of the two sounds has its own 4 samples x 2 bytes = 8 bytes. Nothing is shared between
    // them, so both totals come to 16.
    EXPECT_NE(text.find("Totals\n2 scene sounds\n16 bytes allocated as sound buffers (including shared memory)\n"
                        "16 bytes allocated as sound buffers (excluding shared memory)\n"),
              std::string::npos);
}

TEST_F(SoundManagerTest, TheDebugViewDrawsEachEmittersReach)
{
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    ASSERT_TRUE(start());
    enSoundEmitter placed(enName("hum"));
    placed.position = {1.0f, 2.0f, 3.0f};
    placed.nearDistance = 10.0f;
    placed.farDistance = 20.0f;
    // This sound has no file, but the view works from the emitters and draws it all the same.
    enSoundEmitter plain(enName("missing"));
    plain.position = {5.0f, 0.0f, 0.0f};
    plain.volume = 0.4f;
    step();
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);

    manager->setDebugView(true);
    step();
    const auto& lines = enDebugPrimitives::instance().getPrimitives();
    // Six lines for the placed emitter and one for the plain one. Stopping here on a mismatch
    // keeps the indexing below within the list.
    ASSERT_EQ(lines.size(), 7u);
    struct Expected
    {
        geF3v end;
        float green;
    };
    // The far distance comes first, then the near one, each along y, x and z from the position: 2
    // + 20 = 22 up, 1 + 20 = 21 along x. Far lines are red and near lines yellow, since only green
    // differs.
    const Expected expected[] = {
        {{1, 22, 3}, 0}, {{21, 2, 3}, 0}, {{1, 2, 23}, 0}, {{1, 12, 3}, 1}, {{11, 2, 3}, 1}, {{1, 2, 13}, 1},
    };
    for (std::size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].kind, enDebugPrimitive::kLine3d);
        EXPECT_EQ(lines[i].points[0], placed.position);
        EXPECT_EQ(lines[i].points[1], expected[i].end);
        EXPECT_EQ(lines[i].colour, geF4v(1.0f, expected[i].green, 0.0f, 0.2f));
    }
    // The plain emitter gets a single green line, ending at its position plus (0.5, 2, 0.5).
    EXPECT_EQ(lines[6].points[1], (geF3v{5.5f, 2.0f, 0.5f}));
    EXPECT_EQ(lines[6].colour, geF4v(0.0f, 1.0f, 0.0f, 0.2f));
}


// The records are walked only in a step after some registered; each kind
// of record registered alone between quiet steps is still made in the next.
TEST_F(SoundManagerTest, ARecordRegisteredAloneAfterQuietStepsIsMade)
{
    writeSound("hum", waveBytes({1, 2, 3, 4}));
    ASSERT_TRUE(start());
    enSoundEmitter first(enName("hum"));
    // The first step makes the sound and the second finds nothing new, so the voice below
    // registers after a step in which no records were walked.
    step();
    step();
    ASSERT_EQ(manager->countSceneSounds(), 1);

    enEngineVoice voice(enName("hum"));
    step();
    EXPECT_TRUE(voice.started);
    EXPECT_NE(manager->findEngineSound(voice.getHandle()), nullptr);
    // Another quiet step, so that the second emitter can't be picked up by a walk the voice
    // caused.
    step();

    enSoundEmitter second(enName("hum"));
    step();
    EXPECT_TRUE(second.started);
    EXPECT_NE(manager->findSceneSound(second.getHandle()), nullptr);
    EXPECT_EQ(manager->countSceneSounds(), 2);
    EXPECT_EQ(manager->countEngineSounds(), 1);
}
} // namespace
