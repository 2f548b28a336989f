/*
 * Writes the game's sounds as mono 16-bit PCM wave files holding plain square tones. A name's hash
 * picks the tone's period, waveBytes builds the whole file in memory, and writeSound stores it
 * under DataAudio. Short effects come first, then the music tracks that have no compressed form,
 * then the finish jingle; the first failure ends the run.
 */
#include "demo/media/DemoSounds.h"

#include "demo/media/DemoMediaPaths.h"
#include "demo/media/DemoMusic.h"
#include "demo/media/DemoVideos.h"
#include "game/race/player/gaPlayerState.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace
{
// One-shot, engine and effect sounds (names in the audio folder).
constexpr const char* kSounds[] = {
    "Frontend/Browse",      "Frontend/ButtonClick",    "Frontend/ButtonDisabled", "Frontend/ButtonNegative",
    "Frontend/ButtonPositive", "Frontend/ScreenPositive", "Environment/birds",     "Environment/river",
    "Environment/valley",   "Environment/rumble",      "Environment/water",       "start1",
    "check2",               "Pacenote",                "click",                   "horn",
    "vehicles/bounce1",     "vehicles/bounce2",        "vehicles/bounce3",        "vehicles/collide2",
    "vehicles/collide3",    "vehicles/collide4",       "vehicles/collide5",       "vehicles/collide6",
    "vehicles/collide7",    "vehicles/collide8",       "vehicles/collide9",       "vehicles/dirt",
    "vehicles/engine3",     "vehicles/engine4",        "vehicles/engine9",        "vehicles/gear",
    "vehicles/grass",       "vehicles/gravel",         "vehicles/horn",           "vehicles/icecream",
    "vehicles/mud",         "vehicles/rev9",           "vehicles/skid1",          "vehicles/skid2",
    "vehicles/suspsn",      "vehicles/tarmac",         "vehicles/ufo",            "vehicles/water1",
    "vehicles/water2",      "vehicles/water3",         "vehicles/windscreen",
};
constexpr const char* kFinishJingle = "Music/FinishJingle";

// An eight-car race sums a dozen of them at their full level at once, so
// each keeps under a twelfth of the range with room to spare.
constexpr std::uint32_t kSampleRate = 22050;
constexpr std::uint32_t kSoundSamples = kSampleRate / 5;  // 0.2 s
constexpr std::uint32_t kMusicSamples = kSampleRate * 2; // 2 s loops
// Twelve at once reach 21600, well inside the 32767 of a 16-bit sample.
constexpr std::int16_t kAmplitude = 1800;

// Appends the value's lowest bytes, least significant first, as RIFF wants its numbers.
void putLittle(std::vector<std::uint8_t>& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The period is in samples and must not be zero, as it divides below.
std::vector<std::uint8_t> waveBytes(std::uint32_t samples, std::uint32_t period)
{
    constexpr std::uint32_t kBytesPerSample = 2;
    const std::uint32_t dataBytes = samples * kBytesPerSample;
    std::vector<std::uint8_t> bytes;
    for (const char c : std::string_view("RIFF"))
        bytes.push_back(static_cast<std::uint8_t>(c));
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format block with its
    // header, 8 for the data header, then the samples. A sound of 4410 samples has 8820 data
    // bytes, so 8856 is written here.
    putLittle(bytes, 36 + dataBytes, 4);
    for (const char c : std::string_view("WAVEfmt "))
        bytes.push_back(static_cast<std::uint8_t>(c));
    putLittle(bytes, 16, 4);                             // format block size
    putLittle(bytes, 1, 2);                              // PCM
    putLittle(bytes, 1, 2);                              // mono
    putLittle(bytes, kSampleRate, 4);
    putLittle(bytes, kSampleRate * kBytesPerSample, 4);  // bytes a second
    putLittle(bytes, kBytesPerSample, 2);                // block align
    putLittle(bytes, 16, 2);                             // bits a sample
    for (const char c : std::string_view("data"))
        bytes.push_back(static_cast<std::uint8_t>(c));
    putLittle(bytes, dataBytes, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
    {
        // High for the first half of each period and low for the rest; an odd period of 35 gives
        // 17 high samples and 18 low.
        const std::int16_t level = (i % period) < period / 2 ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
        // The negative level goes out in two's complement: -1800 becomes 0xF8F8.
        putLittle(bytes, static_cast<std::uint16_t>(level), 2);
    }
    return bytes;
}

// A period that divides the length, between about 100 and 800 Hz.
std::uint32_t periodOf(std::string_view name, std::uint32_t samples)
{
    // Starts between 28 and 219 samples, then climbs to the next divisor of the length. For 4410
    // samples a start of 100 ends at 105, which is 42 whole cycles at 210 Hz, so a loop joins its
    // own start without a broken cycle. The search is sure to end because the length divides
    // itself, provided it is not below the start; both lengths used here are far above 219.
    std::uint32_t period = 28 + demoNameHash(name) % 192;
    while (samples % period != 0)
        ++period;
    return period;
}

bool writeSound(const std::string& root, std::string_view name, std::uint32_t samples)
{
    return writeDemoBytes(demoFoldedPath(root, "DataAudio/" + std::string(name) + ".wav"),
                          waveBytes(samples, periodOf(name, samples)));
}
} // namespace

bool writeDemoSounds(const std::string& root)
{
    for (const char* sound : kSounds)
        if (!writeSound(root, sound, kSoundSamples))
            return false;
    for (std::int32_t track = 0; track < gaPlayerState::kMusicTrackCount; ++track)
    {
        const std::string_view name = gaPlayerState::getMusicTrackName(track);
        // Tracks that exist in a compressed form get no wave file here; writeDemoMusic even
        // removes an earlier one of its own tracks.
        const bool compressedElsewhere = isCompressedDemoTrack(name) || isCompressedDemoVideo(name);
        // A track without a name is passed over and does not count as a failure.
        if (!name.empty() && !compressedElsewhere && !writeSound(root, name, kMusicSamples))
            return false;
    }
    return writeSound(root, kFinishJingle, kMusicSamples);
}
