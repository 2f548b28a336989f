#include "demo/media/DemoMusic.h"

#include "demo/media/DemoMediaPaths.h"
#include "platform/dmusic/dmDlsFile.h"
#include "platform/dmusic/dmMidiFile.h"
#include "platform/dshow/dshowEncoder.h"

#include <cstdint>
#include <iterator>
#include <vector>

namespace
{
struct CompressedTrack
{
    const char* name;
    bool midi; // else MP3
};
constexpr CompressedTrack kCompressedTracks[] = {{"Music/NothinToSay", true}, {"Music/Frontend", false}};

constexpr int kDemoTuneProgram = 73; // the General MIDI flute
constexpr dmMidiFile::Note kDemoTune[] = {{64, 1}, {67, 1}, {72, 2}, {71, 1}, {67, 1}, {64, 2},
                                          {62, 1}, {64, 1}, {67, 1}, {65, 1}, {64, 4}};
// The MIDI track's own DLS bank (the editor's music player loads the bank of
// the track's name): a plain tone in place of the General MIDI flute.
constexpr float kDemoBankTone = 440.0f; // Hz at the A of 440 Hz
constexpr float kDemoBankLevel = 0.5f;
// The MP3's tone: Hz, seconds, level.
constexpr dshowEncoder::Tone kMp3Tone{330.0f, 2.0f, 0.25f};

std::vector<std::uint8_t> demoBank()
{
    dmDlsFile::Instrument flute;
    flute.frequency = kDemoBankTone;
    flute.program = kDemoTuneProgram;
    flute.amplitude = kDemoBankLevel;
    return dmDlsFile::write(flute);
}
} // namespace

bool isCompressedDemoTrack(std::string_view name)
{
    for (const CompressedTrack& track : kCompressedTracks)
        if (name == track.name)
            return true;
    return false;
}

bool writeDemoMusic(const std::string& root)
{
    for (const CompressedTrack& track : kCompressedTracks)
    {
        removeEarlierDemoFile(root, "DataAudio/" + std::string(track.name), ".wav");
        const std::vector<std::uint8_t> bytes =
            track.midi ? dmMidiFile::write({std::begin(kDemoTune), std::end(kDemoTune)}, kDemoTuneProgram)
                       : dshowEncoder::writeTone(kMp3Tone);
        if (bytes.empty() ||
            !writeDemoBytes(demoFoldedPath(root, "DataAudio/" + std::string(track.name) + (track.midi ? ".mid" : ".mp3")),
                            bytes))
            return false;
        if (track.midi &&
            !writeDemoBytes(demoFoldedPath(root, "DataAudio/" + std::string(track.name) + ".dls"), demoBank()))
            return false;
    }
    return true;
}
