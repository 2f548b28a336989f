#pragma once
// How the media graph reads the game's files: through the file layer (loose
// file, then the data archive), as a wave sound or as our own video file,
// each with its bounded parser. Anything else, compressed sound included,
// is not a kind we can play. The sound manager and the video player install
// it before they build a graph.
#include "platform/dshow/dshowFileReader.h"

class wsDsMediaReader final : public dshowFileReader
{
public:
    static void install();

    std::shared_ptr<const dshowMediaFile> read(const std::string& path) override;
};
