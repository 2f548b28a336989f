/*
 * Checks how wave files are parsed and how the three sound readers treat good, damaged, misplaced
 * and packed ones. The first tests hand bytes built in memory straight to wsWaveFile::parse, with
 * either all tags required or only the WAVE tag. The fixture tests write files and load them by
 * name through the sample store, the scene buffer and the engine stream, so one rule is checked in
 * each reader. Each load makes a new reader, which therefore brings nothing over from the previous
 * one.
 */
#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "media/tests/soundFixture.h"
#include "media/sound/wsDs3dBuffer.h"
#include "media/sound/wsDsFxRevs.h"
#include "media/sound/wsDsSampleStore.h"
#include "media/sound/wsWaveFile.h"

#include <functional>

namespace
{
using soundTest::WaveSpec;
using soundTest::waveBytes;

// The span only points into the string, so callers keep the string in a variable for as long as
// the span is used.
std::span<const std::uint8_t> spanOf(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

TEST(WaveFile, ReadsTheCanonicalHeaderAndComputesTheBlockAlignment)
{
    std::string bytes = waveBytes({1, -2, 3}, {.channels = 1, .rate = 22050});
    // Offset 32 holds the block alignment. The parser gives 2 instead of this 99, from 1 channel
    // of 16 bits, and 22050 frames of 2 bytes make the 44100 bytes per second.
    soundTest::putU16(bytes, 32, 99); // stored alignment is not read
    const auto wave = wsWaveFile::parse(spanOf(bytes), wsWaveFile::Tags::all);
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->format.formatTag, 1);
    EXPECT_EQ(wave->format.channels, 1);
    EXPECT_EQ(wave->format.samplesPerSecond, 22050u);
    EXPECT_EQ(wave->format.averageBytesPerSecond, 44100u);
    EXPECT_EQ(wave->format.blockAlign, 2);
    EXPECT_EQ(wave->format.bitsPerSample, 16);
    EXPECT_EQ(wave->format.extraSize, 0);
    // Samples are stored low byte first, so -2 becomes FE FF.
    EXPECT_EQ(wave->bytes, (std::vector<std::uint8_t>{1, 0, 0xFE, 0xFF, 3, 0}));
}

TEST(WaveFile, TagsAndSizesDecideWhatIsRead)
{
    struct Case
    {
        const char* name;
        std::function<std::string()> bytes;
        bool allTags;      // the one-shot reader
        bool waveTagOnly;  // the scene and engine readers
    };
    const Case cases[] = {
        {"canonical", [] { return waveBytes({1, 2}); }, true, true},
        {"no RIFF", [] { return waveBytes({1, 2}, {.riff = "RIFX"}); }, false, true},
        {"no fmt", [] { return waveBytes({1, 2}, {.fmt = "LIST"}); }, false, true},
        {"no WAVE", [] { return waveBytes({1, 2}, {.wave = "AVI "}); }, false, false},
        {"data chunk elsewhere, read from 44 all the same",
         [] {
             std::string b = waveBytes({1, 2});
             // Offset 36 holds the tag of the data chunk, which neither set of tags checks.
             std::memcpy(&b[36], "fact", 4);
             return b;
         },
         true, true},
        {"data size beyond the file",
         [] {
             std::string b = waveBytes({1, 2});
             // Offset 40 holds the data size. Added to the 44 header bytes in 32 bits, this value
             // would wrap to 28 and seem to fit the 48-byte file, so the case also covers a
             // careless range check.
             soundTest::putU32(b, 40, 0xFFFFFFF0u);
             return b;
         },
         false, false},
        {"shorter data size: the rest is ignored",
         [] {
             std::string b = waveBytes({1, 2, 3});
             // Two of the six data bytes are declared, and the file is still accepted.
             soundTest::putU32(b, 40, 2);
             return b;
         },
         true, true},
        {"empty data", [] { return waveBytes({}); }, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string bytes = c.bytes();
        EXPECT_EQ(wsWaveFile::parse(spanOf(bytes), wsWaveFile::Tags::all).has_value(), c.allTags);
        EXPECT_EQ(wsWaveFile::parse(spanOf(bytes), wsWaveFile::Tags::waveOnly).has_value(), c.waveTagOnly);
    }
}

// Each of the three readers, given a sound name, says whether it loaded it.
class WaveReadersTest : public soundTest::SoundFixture
{
protected:
    bool oneShotLoads(const char* name)
    {
        wsDsSampleStore store(*device);
        return store.getFreeBuffer(enName(name)) != nullptr;
    }
    bool sceneSoundLoads(const char* name)
    {
        enSoundEmitter emitter{enName(name)};
        wsDs3dBuffer buffer(*device);
        return buffer.create(emitter);
    }
    bool engineSoundLoads(const char* name)
    {
        enEngineVoice voice{enName(name)};
        wsDsFxRevs stream(*device);
        return stream.create(voice);
    }

    std::unique_ptr<dsDevice> device = soundTest::headlessDevice();
};

TEST_F(WaveReadersTest, AFileCutAnywhereFailsCleanlyInEveryReader)
{
    const std::string whole = waveBytes({10, 20, 30, 40});
    // The 44 header bytes and 8 data bytes give cuts from 0 to 51, so they fall inside the header,
    // right after it and inside the data.
    for (std::size_t size = 0; size < whole.size(); ++size)
    {
        SCOPED_TRACE(size);
        writeSound("cut", whole.substr(0, size));
        EXPECT_FALSE(oneShotLoads("cut"));
        EXPECT_FALSE(sceneSoundLoads("cut"));
        EXPECT_FALSE(engineSoundLoads("cut"));
    }
    EXPECT_EQ(log.text(), ""); // a bad file is the manager's to report
    // The same name loads once the file is whole, so none of the failures before it was
    // remembered.
    writeSound("cut", whole);
    EXPECT_TRUE(oneShotLoads("cut"));
    EXPECT_TRUE(sceneSoundLoads("cut"));
    EXPECT_TRUE(engineSoundLoads("cut"));
}

TEST_F(WaveReadersTest, ADataSizeBeyondTheFileFailsBeforeAllocating)
{
    std::string bytes = waveBytes({10, 20, 30, 40});
    // The largest size that is still positive as a signed 32-bit number, so a test for negative
    // sizes would not catch it.
    soundTest::putU32(bytes, 40, 0x7FFFFFFFu);
    writeSound("huge", bytes);
    EXPECT_FALSE(oneShotLoads("huge"));
    EXPECT_FALSE(sceneSoundLoads("huge"));
    EXPECT_FALSE(engineSoundLoads("huge"));
    // No buffer on the machine means that each reader gave up before asking the device for one.
    EXPECT_TRUE(machine.buffers().empty());
}

TEST_F(WaveReadersTest, NamesLeavingTheAudioFolderOpenNothing)
{
    // A valid sound lies right above the audio folder, so the relative names below would find it
    // if they were followed; the failures do not come from a missing file.
    fileTest::writeAll(m_root / "x.wav", waveBytes({1, 2, 3, 4}));
    for (const char* name : {"..\\x", "../x", "/x", "c:x"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(oneShotLoads(name));
        EXPECT_FALSE(sceneSoundLoads(name));
        EXPECT_FALSE(engineSoundLoads(name));
    }
}

TEST_F(WaveReadersTest, SoundsComeFromSubfoldersAnyCaseAndTheDataArchive)
{
    writeSound("cars/Engine1", waveBytes({1, 2, 3, 4}));
    EXPECT_TRUE(oneShotLoads("CARS\\engine1"));
    EXPECT_TRUE(sceneSoundLoads("cars/ENGINE1"));
    EXPECT_TRUE(engineSoundLoads("Cars\\Engine1"));

    // The sound exists only inside the archive, under the same folder and extension as a loose
    // file.
    fileTest::writeZip(m_root / "data.vlt", {{"dataaudio/packed.wav", waveBytes({5, 6, 7, 8})}});
    EXPECT_TRUE(oneShotLoads("packed"));
    EXPECT_TRUE(sceneSoundLoads("packed"));
    EXPECT_TRUE(engineSoundLoads("packed"));
}

} // namespace
