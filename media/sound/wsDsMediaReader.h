#pragma once
// How the media graph reads the game's files: through the file layer (loose
// file, then the data archive), as a wave sound, as our own video file, each
// with its bounded parser, or else through the platform's decoder of
// compressed sound and video (MP3, AVI, MPEG, QuickTime), which keeps its own
// limits. A file larger than kMaxFileBytes is refused with a log line before
// it is read; a sound with damaged stretches plays without them, told by one
// log line. A file none of the parsers takes is not played (its caller
// logs that). Files are read on the main thread only (the archive's members
// open there); a worker decodes bytes read for it through parse. The sound
// manager and the video player install it before they build a graph.
#include "platform/dshow/dshowFileReader.h"

#include <cstdint>

class wsDsMediaReader final : public dshowFileReader
{
public:
    // Far above a title video or a ten-minute track; the whole file is held.
    static constexpr std::uint32_t kMaxFileBytes = 256u << 20;

    static void install();

    std::shared_ptr<const dshowMediaFile> read(const std::string& path) override;
    // The file's bytes, or null when it is missing or too large (logged).
    static std::shared_ptr<const std::vector<std::uint8_t>> readBytes(const std::string& path);
    // Logs that damaged stretches of the file's sound were left out, if any
    // were (main thread).
    static void logDamage(const std::string& path, const dshowMediaFile& file);
    // The media the bytes hold, or null.
    static std::shared_ptr<const dshowMediaFile> parse(const std::vector<std::uint8_t>& bytes);
    static std::shared_ptr<const dshowMediaFile> parse(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
};
