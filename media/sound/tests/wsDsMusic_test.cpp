#include "media/sound/wsDsMusic.h"

#include "core/services/enFader.h"
#include "core/services/enFaderListener.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDsSample.h"
#include "media/sound/wsDsSoundManager.h"
#include "platform/dshow/dshowGraph.h"

#include <memory>

namespace
{
using soundTest::waveBytes;

struct CountingListener : enFaderListener
{
    void started() override { ++starts; }
    void stopped() override { ++stops; }
    void looping() override { ++loops; }
    int starts = 0, stops = 0, loops = 0;
};

// A started sound manager and the fader asking for a track.
class MusicTest : public soundTest::SoundFixture
{
protected:
    void SetUp() override
    {
        SoundFixture::SetUp();
        resetFader();
        ASSERT_TRUE(manager->init(win32::WindowHandle::None));
        log.clear();
    }
    void TearDown() override
    {
        manager.reset();
        resetFader();
        SoundFixture::TearDown();
    }
    static void resetFader()
    {
        enFader& fader = enFader::instance();
        fader.resettable = true;
        fader.reset();
        fader.trackName = enName();
    }

    void writeAudio(const std::string& file, const std::string& bytes)
    {
        fileTest::writeAll(m_root / "dataaudio" / file, bytes);
    }

    // Requests the track, runs the step that starts it and lets the graph fill.
    void startTrack(const char* name, bool loop = false)
    {
        fader.trackName = enName(name);
        fader.loop = loop;
        fader.listener = &listener;
        fader.start();
        manager->update();
        manager->music()->joinStarter();
    }

    std::int32_t graphVolume() const
    {
        std::int32_t volume = 1;
        manager->musicAudio()->getVolume(volume);
        return volume;
    }

    std::unique_ptr<wsDsSoundManager> manager = std::make_unique<wsDsSoundManager>();
    enFader& fader = enFader::instance();
    CountingListener listener;
};

TEST_F(MusicTest, TracksAreFoundByExtensionInOrder)
{
    struct Case
    {
        const char* edge;
        std::vector<std::string> files;
        int kind;
    };
    const Case cases[] = {
        {"MIDI before compressed", {"both.mid", "both.mp3"}, wsDsMusic::kMidi},
        {"only the upper-case wave", {"loud.WAV"}, wsDsMusic::kWave},
        {"only compressed", {"intro.MP3"}, wsDsMusic::kCompressed},
        {"nothing", {}, wsDsMusic::kNone},
    };
    int made = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        const std::string name = "track" + std::to_string(made++);
        for (const std::string& file : c.files)
            writeAudio(name + file.substr(file.find('.')), "bytes");
        log.clear();
        EXPECT_EQ(wsDsMusic::findTrack(enName(name.c_str())), c.kind);
        EXPECT_EQ(log.text(), "Trying [" + std::string(m_root.string()) + "/dataaudio/" + name + ".mid]\n");
    }
    log.clear();
    EXPECT_EQ(wsDsMusic::findTrack(enName("../track0")), wsDsMusic::kNone) << "a name leaving the folder";
    EXPECT_EQ(log.text(), "");
}

TEST_F(MusicTest, MissingTrackIsLoggedAndStopsTheRequest)
{
    startTrack("absent");
    EXPECT_EQ(fader.state, enFader::kIdle);
    EXPECT_NE(log.text().find("wsDsMusic: Error - can't resolve name absent to type\n"), std::string::npos);
}

TEST_F(MusicTest, StartedTrackRisesOrGoesStraightToTheTarget)
{
    writeAudio("theme.mid", "MThd");
    for (const float speed : {0.0f, 0.3f})
    {
        SCOPED_TRACE(speed);
        fader.riseSpeed = speed;
        startTrack("theme");
        EXPECT_EQ(fader.state, speed == 0.0f ? enFader::kHeld : enFader::kRising);
        EXPECT_EQ(manager->musicGraph()->framesDelivered(), 0u);
        EXPECT_TRUE(manager->music()->musicMode()) << "MIDI stays with the (absent) performance";
    }
}

TEST_F(MusicTest, WaveTrackPlaysThroughTheGraphAtTheFadersLevel)
{
    writeAudio("loud.WAV", waveBytes(std::vector<std::int16_t>(100, 7)));
    startTrack("loud");
    EXPECT_EQ(fader.state, enFader::kRising);
    EXPECT_FALSE(manager->music()->musicMode());
    const auto buffer = machine.lastBuffer();
    ASSERT_TRUE(buffer);
    EXPECT_TRUE(buffer->playing);
    EXPECT_EQ(buffer->size(), 200u);
    EXPECT_EQ(graphVolume(), -10000);

    for (const float level : {0.5f, 0.05f, 1.0f, 0.0f})
    {
        SCOPED_TRACE(level);
        fader.level = level;
        manager->update();
        EXPECT_EQ(graphVolume(), wsDsSample::volumeToAttenuation(level));
        EXPECT_EQ(buffer->volume, graphVolume());
    }
}

TEST_F(MusicTest, TrackEndLoopsOrStops)
{
    writeAudio("theme.wav", waveBytes(std::vector<std::int16_t>(50, 7)));
    for (const bool loop : {true, false})
    {
        SCOPED_TRACE(loop);
        listener = {};
        startTrack("theme", loop);
        const auto buffer = machine.lastBuffer();
        machine.advance(49);
        manager->update();
        EXPECT_EQ(listener.loops + listener.stops, 0) << "still playing";
        machine.advance(10);
        manager->update();
        EXPECT_EQ(listener.loops, loop ? 1 : 0);
        EXPECT_EQ(listener.stops, loop ? 0 : 1);
        EXPECT_EQ(buffer->playing, loop);
        if (loop)
        {
            EXPECT_EQ(buffer->position, 0u) << "played again from the start";
        }
    }
}

TEST_F(MusicTest, LoopThatCannotSeekIsLoggedAndStillTold)
{
    writeAudio("theme.wav", waveBytes(std::vector<std::int16_t>(10, 7)));
    startTrack("theme", true);
    dshowMachine::current().fail(dshowOp::seek, dshowError::Fail, 1);
    machine.advance(20);
    log.clear();
    manager->update();
    EXPECT_EQ(log.text(), "wsDsMusic: Failed to loop\n");
    EXPECT_EQ(listener.loops, 1);
}

TEST_F(MusicTest, TrackTheGraphCannotPlayStopsTheRequestOnceTheWorkerIsDone)
{
    writeAudio("radio.mp3", "ID3 compressed frames");
    startTrack("radio");
    EXPECT_EQ(fader.state, enFader::kRising) << "started as far as the step can tell";
    manager->update();
    EXPECT_EQ(fader.state, enFader::kIdle);
    EXPECT_EQ(machine.countPlaying(), 0);

    writeAudio("theme.wav", waveBytes(std::vector<std::int16_t>(10, 7)));
    dshowMachine::current().fail(dshowOp::createGraph, dshowError::Fail, 1);
    startTrack("theme");
    EXPECT_EQ(fader.state, enFader::kIdle) << "no graph to play in";
    EXPECT_NE(log.text().find("wsDsSoundManager: Warning - DirectShow init failed\n"), std::string::npos);
}

TEST_F(MusicTest, ShutdownWhileTheWorkerRunsJoinsItFirst)
{
    writeAudio("theme.wav", waveBytes(std::vector<std::int16_t>(1000, 7)));
    fader.trackName = enName("theme");
    fader.start();
    manager->update();
    manager->shutdown();
    EXPECT_EQ(manager->musicGraph(), nullptr);
    EXPECT_EQ(manager->music(), nullptr);
}
} // namespace
