#pragma once
// How the media graph reads the game's files: through the file layer (loose
// file, then the data archive), as a wave sound, as our own video file, each
// with its bounded parser, or else through the platform's decoder of
// compressed sound and video (MP3, AVI, MPEG, QuickTime), which keeps its own
// limits. A file none of them takes is not played (its caller logs that: the
// music worker reads files too, and the log belongs to the main thread). The
// sound manager and the video player install it before they build a graph.
#include "platform/dshow/dshowFileReader.h"

class wsDsMediaReader final : public dshowFileReader
{
public:
    static void install();

    std::shared_ptr<const dshowMediaFile> read(const std::string& path) override;
    // The same from the file's bytes.
    static std::shared_ptr<const dshowMediaFile> parse(const std::vector<std::uint8_t>& bytes);
};
