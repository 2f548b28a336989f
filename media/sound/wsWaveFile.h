#pragma once

#include "core/text/enName.h"
#include "media/sound/wsWaveData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Reads ".wav" sounds: the canonical 44-byte header (tags, PCM format, data
// size at 40) and the data from byte 44, whatever chunk really lies there.
// Files come through the file layer (loose file, then the data archive) and
// are parsed with the bounded reader, so a cut file, or a data size beyond
// the file, fails before anything is allocated. Nothing is logged here.
class wsWaveFile
{
public:
    static constexpr std::size_t kHeaderBytes = 44;

    // Which tags must match: the one-shot reader wants "RIFF", "WAVE" and
    // "fmt "; the scene and engine sound readers only "WAVE".
    enum class Tags
    {
        all,
        waveOnly,
    };

    // A game file name.
    static std::optional<wsWaveData> read(const char* path, Tags tags = Tags::all);
    // The sound's file in the audio folder; a name that would leave the
    // folder fails like a missing file.
    static std::optional<wsWaveData> readSound(enName sound, Tags tags);
    // The game path of the sound's file; false for a name that would leave the folder.
    static bool soundPath(enName sound, std::string& path);
    static std::optional<wsWaveData> parse(std::span<const std::uint8_t> bytes, Tags tags);
};
