/*
 * Plays music tracks through a started sound manager on a headless device. A test sets the shared
 * fader's request; the manager's update finds the track and starts it, a worker may finish the
 * start, and later updates carry the level over, notice a failed start or the track's end and tell
 * the listener. Wave and compressed tracks go through the DirectShow graph, MIDI through the
 * synthesiser's performance. What is checked comes from the buffer's state, the log, the
 * listener's counts and the sound put out, measured by peak and frequency; the clock moves by
 * machine.advance, in frames.
 */
#include "media/sound/wsDsMusic.h"

#include "core/files/enByteReader.h"
#include "core/services/enFader.h"
#include "core/services/enFaderListener.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDsSample.h"
#include "media/sound/wsDsSoundManager.h"
#include "platform/dmusic/dmDlsFile.h"
#include "platform/dmusic/dmMidiFile.h"
#include "platform/dmusic/dmSynth.h"
#include "platform/dshow/dshowEncoder.h"
#include "platform/dshow/dshowGraph.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace
{
using soundTest::crossingFrequency;
using soundTest::leftOf;
using soundTest::peakOf;
using soundTest::waveBytes;

constexpr int kA4 = 69, kE5 = 76; // 440 Hz and 659.3 Hz
constexpr std::uint32_t kSection = dmSynth::kSectionFrames;

std::string bytesOf(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Two notes of the General MIDI flute, half a second each.
std::string twoNotes()
{
    // Counted from 0; the General MIDI list, counted from 1, has the flute at 74.
    constexpr int kFlute = 73;
    return bytesOf(dmMidiFile::write({{kA4, 1}, {kE5, 1}}, kFlute));
}

// Assigning {} to a listener sets its counts back in place, so the pointer the fader holds stays
// good.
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
        // The fader is one object for the whole process and may still hold the request of the test
        // before.
        resetFader();
        ASSERT_TRUE(manager->init(win32::WindowHandle::None));
        // Drops what init logged, so that tests can compare the whole text.
        log.clear();
    }
    void TearDown() override
    {
        // The manager goes first, while the fader and the fixture's machine it works with still
        // stand.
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
        fader.soundBankName = enName();
        fader.tempo = 1.0f;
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
        // Name, loop and listener are set before start. The update takes the request up, and
        // joinStarter waits for the worker; the fader's level, and a failure met by the worker,
        // show in the update after that.
        fader.start();
        manager->update();
        manager->music()->joinStarter();
    }

    std::int32_t graphVolume() const
    {
        // 1 lies outside the volume range of -10000 to 0, so a call that sets nothing does not
        // pass for a level.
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
        // A new name for each case, so files of an earlier case are not found again.
        const std::string name = "track" + std::to_string(made++);
        for (const std::string& file : c.files)
            writeAudio(name + file.substr(file.find('.')), "bytes");
        log.clear();
        EXPECT_EQ(wsDsMusic::findTrack(enName(name.c_str())), c.kind);
        // Only the first try is logged, even when a later extension is the one found.
        EXPECT_EQ(log.text(), "Trying [" + std::string(m_root.string()) + "/dataaudio/" + name + ".mid]\n");
    }
    log.clear();
    // Refused before a file is tried: the log stays empty.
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
    writeAudio("theme.mid", twoNotes());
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
    // -10000 is DirectShow's silence: a rising track starts from level 0.
    EXPECT_EQ(graphVolume(), -10000);

    for (const float level : {0.5f, 0.05f, 1.0f, 0.0f})
    {
        SCOPED_TRACE(level);
        fader.level = level;
        manager->update();
        EXPECT_EQ(graphVolume(), wsDsSample::volumeToAttenuation(level));
        // The level reaches the device's buffer, not just the graph.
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
        // One frame short of the end; the next 10 pass it.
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
            // A buffer that looped by itself would stand at 59 - 50 = 9; 0 shows that the update
            // sought back to the start.
            EXPECT_EQ(buffer->position, 0u) << "played again from the start";
        }
    }
}

TEST_F(MusicTest, LoopThatCannotSeekIsLoggedAndStillTold)
{
    writeAudio("theme.wav", waveBytes(std::vector<std::int16_t>(10, 7)));
    startTrack("theme", true);
    // Set after the start, so it meets the seek back at the track's end.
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
    // The worker's failure is taken up here, by the update after the join.
    manager->update();
    EXPECT_EQ(fader.state, enFader::kIdle);
    EXPECT_EQ(machine.countPlaying(), 0);

    writeAudio("theme.wav", waveBytes(std::vector<std::int16_t>(10, 7)));
    dshowMachine::current().fail(dshowOp::createGraph, dshowError::Fail, 1);
    // Without a graph the step itself fails, so no second update is needed.
    startTrack("theme");
    EXPECT_EQ(fader.state, enFader::kIdle) << "no graph to play in";
    EXPECT_NE(log.text().find("wsDsSoundManager: Warning - DirectShow init failed\n"), std::string::npos);
}

TEST_F(MusicTest, ShutdownWhileTheWorkerRunsJoinsItFirst)
{
    writeAudio("theme.wav", waveBytes(std::vector<std::int16_t>(1000, 7)));
    fader.trackName = enName("theme");
    fader.start();
    // No joinStarter here: shutdown may find the worker still busy, and has to wait for it before
    // the graph and the player it uses are gone.
    manager->update();
    manager->shutdown();
    EXPECT_EQ(manager->musicGraph(), nullptr);
    EXPECT_EQ(manager->music(), nullptr);
}

// TMPDIR names the folder while it lives, then what it named before.
class TemporaryFolderFor
{
public:
    explicit TemporaryFolderFor(const std::filesystem::path& folder)
    {
        // Copied into a string at once, since setenv may change or free the text getenv points to.
        if (const char* before = std::getenv("TMPDIR"))
            m_before = before;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~TemporaryFolderFor()
    {
        if (m_before)
            ::setenv("TMPDIR", m_before->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }
    TemporaryFolderFor(const TemporaryFolderFor&) = delete;
    TemporaryFolderFor& operator=(const TemporaryFolderFor&) = delete;

private:
    // Empty when TMPDIR was not set, which is not the same as set to nothing: the destructor then
    // unsets it.
    std::optional<std::string> m_before;
};

// The synthesiser's stream: the mixer moved a section at a time, each time
// once its thread has written the section that was played, with a step
// between; stops early once the listener heard of the end.
class SynthMusicTest : public MusicTest
{
protected:
    // The level and tempo reach the performance in the next step, as the
    // fader's own step would set them after the start.
    void startSynthTrack(const char* name, bool loop = false, float tempo = 1.0f)
    {
        fader.riseSpeed = 0.0f;
        startTrack(name, loop);
        fader.level = 1.0f;
        fader.tempo = tempo;
        // ASSERT leaves only this function; the test that called it goes on.
        ASSERT_TRUE(manager->music()->musicMode());
        stream = machine.lastBuffer();
        ASSERT_TRUE(stream);
        ASSERT_GE(stream->locks.size(), dmSynth::kSections) << "filled before it plays";
        ASSERT_TRUE(stream->playing);
        // Throws away what was put out so far, so the frame counts in the tests start at the
        // track's beginning.
        machine.takeOutput();
    }
    // The sections played until the end was told (or the count).
    int play(int sections)
    {
        for (int played = 0; played < sections; ++played)
        {
            // Read before the clock moves: the thread may write its next section as soon as the
            // clock has moved, and a count taken later would wait for one too many.
            const std::size_t locks = stream->locks.size();
            machine.advance(kSection);
            manager->update();
            // Tested before the wait, as a stream whose end was told need not write again and the
            // wait might not finish.
            if (listener.stops > 0)
                return played + 1;
            machine.waitForLocks(*stream, locks + 1);
        }
        return sections;
    }
    std::shared_ptr<dsHeadlessBufferState> stream;
};

TEST_F(MusicTest, CompressedTrackPlaysItsToneAtTheFadersLevelAndLoops)
{
    writeAudio("tone.mp3", bytesOf(dshowEncoder::writeTone({440.0f, 0.5f, 0.5f})));
    fader.riseSpeed = 0.0f;
    startTrack("tone", true);
    EXPECT_EQ(fader.state, enFader::kHeld);
    EXPECT_FALSE(manager->music()->musicMode());
    fader.level = 0.5f; // where the fader's own step would have put it
    manager->update();  // the level, once the worker is done
    machine.takeOutput();
    // 0.4 s, inside the tone's half second.
    machine.advance(44100 * 4 / 10);
    // Leaves out the first tenth of a second, where the tone sets in.
    const std::vector<std::int16_t> left = leftOf(machine.takeOutput(), 4410, 44100 * 4 / 10);
    EXPECT_NEAR(crossingFrequency(left, 500), 440.0, 6.0);
    // Attenuation is in hundredths of a decibel, so the factor is 10^(a / 2000); -2000 would give
    // 0.1. 16384 is half of full scale, the tone's own peak.
    const double gain = std::pow(10.0, wsDsSample::volumeToAttenuation(0.5f) / 2000.0);
    EXPECT_NEAR(peakOf(left), 16384.0 * gain, 16384.0 * gain * 0.12) << "the tone at the fader's level";

    // At most two seconds, so a loop that never comes fails the test and does not hang it.
    for (int step = 0; step < 20 && listener.loops == 0; ++step)
    {
        machine.advance(4410);
        manager->update();
    }
    EXPECT_EQ(listener.loops, 1);
    EXPECT_EQ(listener.stops, 0);
    // Drops the first round, so the peak below belongs to the second.
    machine.takeOutput();
    machine.advance(4410);
    EXPECT_GT(peakOf(machine.takeOutput()), 1000) << "playing again from the start";
}

TEST_F(SynthMusicTest, MidiTrackPlaysItsTwoNotesBeforeTheCompressedOneOfTheSameName)
{
    writeAudio("duo.mid", twoNotes());
    // 1000 Hz, so if this one were picked the frequencies below would give it away.
    writeAudio("duo.mp3", bytesOf(dshowEncoder::writeTone({1000.0f, 1.0f, 0.5f})));
    startSynthTrack("duo");
    const int played = play(30);
    EXPECT_EQ(listener.stops, 1) << "the end told once the notes faded";
    EXPECT_EQ(listener.loops, 0);
    EXPECT_GE(played, 9);
    EXPECT_LE(played, 14);
    const std::vector<std::int16_t> output = machine.takeOutput();
    // Each note lasts 22050 frames: both windows skip a tenth of a second at the start, 26460
    // being 22050 + 4410, and end before the note does.
    const std::vector<std::int16_t> first = leftOf(output, 4410, 19000);
    const std::vector<std::int16_t> second = leftOf(output, 26460, 41000);
    ASSERT_GT(peakOf(first), 1000);
    ASSERT_GT(peakOf(second), 1000);
    EXPECT_NEAR(crossingFrequency(first, peakOf(first) / 4), 440.0, 15.0);
    EXPECT_NEAR(crossingFrequency(second, peakOf(second) / 4), 659.3, 20.0);
}

TEST_F(SynthMusicTest, MidiLoopsAtItsTempoAndFollowsTheFadersLevel)
{
    writeAudio("duo.mid", twoNotes());
    // Sections played until the first loop: the first four were written at
    // the start's tempo, the rest at the fader's.
    int untilLoop[2] = {};
    for (const int twice : {0, 1})
    {
        SCOPED_TRACE(twice ? "twice as fast" : "as written");
        listener = {};
        startSynthTrack("duo", true, twice ? 2.0f : 1.0f);
        int& sections = untilLoop[twice];
        // play(1) returns 1 with each call, so this counts sections; 20 bounds a track that does
        // not loop.
        while (sections < 20 && listener.loops == 0)
            sections += play(1);
        EXPECT_EQ(listener.loops, 1);
        EXPECT_EQ(listener.stops, 0);
        EXPECT_GE(sections, twice ? 3 : 6);
        EXPECT_LE(sections, twice ? 6 : 10);
    }
    EXPECT_LT(untilLoop[1], untilLoop[0]) << "faster at twice the tempo";
    for (const float level : {0.75f, 0.0f, 1.0f})
    {
        SCOPED_TRACE(level);
        fader.level = level;
        manager->update();
        // The performance has a straight scale of its own, not volumeToAttenuation: 0.75 gives
        // -1500 and 0 gives -6000.
        EXPECT_EQ(stream->volume, static_cast<std::int32_t>(-(1.0f - level) * 6000.0f));
    }
}

TEST_F(SynthMusicTest, BankTheSynthesiserCannotReadFallsBackToTheGeneralMidiSet)
{
    writeAudio("duo.mid", twoNotes());
    writeAudio("Banks/own.dls", "RIFF\x20\0\0\0DLS colh not really a bank");
    // Named without extension; the log below shows .dls added.
    fader.soundBankName = enName("Banks/own");
    startSynthTrack("duo");
    EXPECT_NE(log.text().find("Warning:  Error loading soundbank " + m_root.string() +
                              "/dataaudio/Banks/own.dls, using GM set\n"),
              std::string::npos)
        << log.text();
    play(3);
    EXPECT_GT(peakOf(machine.takeOutput()), 1000) << "the General MIDI flute plays";
}

// The track's own DLS bank, made here: its instrument, a 1000 Hz tone at the
// A of 440 Hz, plays in place of the General MIDI one of its program; where
// the bank has no instrument for the track's program the GM one plays, and a
// bank whose structure does not hold is refused with the warning.
TEST_F(SynthMusicTest, OwnDlsBankPlaysItsInstrumentInPlaceOfTheGeneralMidiOne)
{
    constexpr int kFlute = 73;
    struct Case
    {
        const char* edge;
        int program;
        bool linkedPastThePool;
        double first, second; // Hz of the two notes
    };
    const std::string warning = "Warning:  Error loading soundbank " + m_root.string() + "/dataaudio/Banks/own.dls";
    // The bank's tone is 1000 Hz at A; E is seven semitones up, 1000 x 2^(7/12) = 1498.3, the same
    // ratio as 440 to 659.3.
    for (const Case c : {Case{"the bank's own flute", kFlute, false, 1000.0, 1498.3},
                         Case{"no flute in the bank", 0, false, 440.0, 659.3},
                         Case{"a region linked past the pool", kFlute, true, 440.0, 659.3}})
    {
        SCOPED_TRACE(c.edge);
        listener = {};
        writeAudio("duo.mid", twoNotes());
        dmDlsFile::Instrument instrument;
        instrument.program = c.program;
        std::vector<std::uint8_t> bank = dmDlsFile::write(instrument);
        if (c.linkedPastThePool)
        {
            const std::string text = bytesOf(bank);
            const std::size_t link = text.find("wlnk");
            ASSERT_NE(link, std::string::npos);
            // Past the tag and the size, 8 bytes, the link's fields put the table index at byte 8.
            // Index 1 needs two cues, so the bank must be refused.
            bank[link + 8 + 8] = 1; // the table index: the table has one cue
        }
        writeAudio("Banks/own.dls", bytesOf(bank));
        fader.soundBankName = enName("Banks/own");
        log.clear();
        startSynthTrack("duo");
        // A bank that merely lacks the program is no error, so the warning is expected in the
        // third case alone.
        EXPECT_EQ(log.text().find(warning) != std::string::npos, c.linkedPastThePool) << log.text();
        play(30);
        EXPECT_EQ(listener.stops, 1);
        const std::vector<std::int16_t> output = machine.takeOutput();
        const std::vector<std::int16_t> first = leftOf(output, 4410, 19000);
        const std::vector<std::int16_t> second = leftOf(output, 26460, 41000);
        ASSERT_GT(peakOf(first), 1000);
        ASSERT_GT(peakOf(second), 1000);
        EXPECT_NEAR(crossingFrequency(first, peakOf(first) / 4), c.first, c.first / 40);
        EXPECT_NEAR(crossingFrequency(second, peakOf(second) / 4), c.second, c.second / 40);
    }
}

// The synthesiser reads a DLS bank from a file: the bank is written there
// once when it loads, kept for its performance, and gone with both; a track
// that plays it leaves nothing behind.
TEST_F(SynthMusicTest, ADlsBankIsWrittenToOneTemporaryFileThatGoesWithTheBank)
{
    namespace fs = std::filesystem;
    const fs::path folder = m_root / "temporary";
    fs::create_directories(folder);
    // Set before the loader writes anything, so its files land in a folder where nothing else
    // does.
    const TemporaryFolderFor temporary(folder);
    const auto bankFiles = [&folder] {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().filename().string().rfind("korlan-bank-", 0) == 0)
                found.push_back(entry.path());
        return found;
    };
    const std::vector<std::uint8_t> bank = dmDlsFile::write(dmDlsFile::Instrument{});
    const std::vector<std::uint8_t> midi = dmMidiFile::write({{kA4, 1}}, 0);
    const dmSynth::FileReader reader = [&](const std::string& path, std::uint32_t,
                                           std::vector<std::uint8_t>& bytes) {
        bytes = path == "own.dls" ? bank : midi;
        return dmSynth::ReadResult::read;
    };
    std::unique_ptr<dmLoader> loader;
    std::unique_ptr<dmPerformance> performance;
    ASSERT_TRUE(dmSynth::create(reader, loader, performance));
    std::unique_ptr<dmCollection> collection;
    ASSERT_FALSE(dsFailed(loader->loadBank("own", "own.dls", collection)));
    const std::vector<fs::path> loaded = bankFiles();
    EXPECT_EQ(loaded.size(), 1u) << "the file the synthesiser tried the bank from is kept";
    std::unique_ptr<dmSegment> segment;
    ASSERT_FALSE(dsFailed(loader->loadSegment("one.mid", segment)));
    ASSERT_FALSE(dsFailed(segment->connectBank(*collection)));
    ASSERT_FALSE(dsFailed(performance->download(*segment)));
    EXPECT_EQ(bankFiles(), loaded) << "the same file, not written again";
    // After the download the performance has its own hold on the bank; letting go of the
    // collection and the segment must not take the file away.
    collection.reset();
    segment.reset();
    EXPECT_EQ(bankFiles(), loaded) << "while the performance holds the bank";
    // closeDown gives up the last hold, and the file goes with it.
    performance->closeDown();
    EXPECT_TRUE(bankFiles().empty());

    writeAudio("duo.mid", twoNotes());
    writeAudio("Banks/own.dls", bytesOf(bank));
    fader.soundBankName = enName("Banks/own");
    startSynthTrack("duo");
    EXPECT_EQ(log.text().find("Error loading soundbank"), std::string::npos) << log.text();
    EXPECT_EQ(bankFiles().size(), 1u);
    play(3);
    EXPECT_GT(peakOf(machine.takeOutput()), 1000);
    manager->shutdown();
    EXPECT_TRUE(bankFiles().empty());
}

// The archive has one member reader, the main thread's: a track found only
// in "data.vlt" is read by the step that starts it, and the worker only
// decodes, while the main thread goes on reading other members.
TEST_F(MusicTest, ATrackInTheArchiveStartsWhileTheStepReadsOtherMembers)
{
    constexpr int kRounds = 20;
    constexpr int kMembers = 5;
    constexpr int kReads = 300;
    std::vector<fileTest::ZipMember> members = {
        {"dataaudio/tone.mp3", bytesOf(dshowEncoder::writeTone({440.0f, 1.0f, 0.5f}))}};
    // Each member has its own length and letter, so bytes from the wrong member, or a broken read,
    // do not compare equal.
    for (int i = 0; i < kMembers; ++i)
        members.push_back({"datagame/part" + std::to_string(i) + ".xml", std::string(8000 + i, char('a' + i))});
    fileTest::writeZip(m_root / "data.vlt", members);
    // An archive opened earlier is closed, so the next read has to open the one just written.
    wsFile::closeArchive();
    fader.riseSpeed = 0.0f;
    // The worker and the reads may meet at a different moment each time; 20 rounds of 300 reads
    // give a clash many chances to show.
    for (int round = 0; round < kRounds; ++round)
    {
        SCOPED_TRACE(round);
        fader.trackName = enName("tone");
        fader.start();
        manager->update(); // reads the track and hands it to the worker
        int intact = 0;
        for (int read = 0; read < kReads; ++read)
        {
            // Member 0 is the track; the reads go round members 1 to 5.
            const fileTest::ZipMember& member = members[1 + read % kMembers];
            const enByteFile file = enByteFile::readDataFile(member.name.c_str());
            intact += file.loaded() && bytesOf(file.data()) == member.bytes;
        }
        EXPECT_EQ(intact, kReads);
        // The join ends the worker, the update after it takes up the result, and the level set
        // next needs one more update to be heard.
        manager->music()->joinStarter();
        manager->update();
        ASSERT_EQ(fader.state, enFader::kHeld) << log.text();
        fader.level = 1.0f;
        manager->update();
        machine.takeOutput();
        machine.advance(4410);
        EXPECT_NEAR(crossingFrequency(leftOf(machine.takeOutput(), 0, 4410), 500), 440.0, 10.0);
    }
}

TEST_F(MusicTest, MidiThatIsNotMidiFallsToTheGraphWhichCannotPlayItEither)
{
    writeAudio("odd.mid", "not a MIDI file at all");
    // The synthesiser refuses the file during the start and the graph is tried next; that failure,
    // too, waits for the next update.
    startTrack("odd");
    EXPECT_NE(log.text().find("Format not supported\n"), std::string::npos);
    manager->update();
    EXPECT_EQ(fader.state, enFader::kIdle);
    EXPECT_NE(log.text().find("wsDsMusic: Can't play odd\n"), std::string::npos);
}
} // namespace
