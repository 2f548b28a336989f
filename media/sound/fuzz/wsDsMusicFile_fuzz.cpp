// A music track's bytes as the player reads them: as the media graph does
// (a wave sound, or compressed sound through the platform's decoder), and as
// the synthesiser does (a MIDI track played for a moment, an instrument
// bank, DLS among them): a sound or none, never a crash, a hang or an allocation beyond the
// decoders' limits.
#include "core/tests/enFuzzSeeds.h"
#include "media/sound/wsDsMediaReader.h"
#include "platform/dmusic/dmDlsFile.h"
#include "platform/dmusic/dmMidiFile.h"
#include "platform/dmusic/dmSynth.h"
#include "platform/dshow/dshowEncoder.h"

namespace
{
std::vector<std::uint8_t> s_bytes; // what the synthesiser's reader hands out

dmSynth::FileReader fuzzReader()
{
    return [](const std::string&, std::uint32_t maxBytes, std::vector<std::uint8_t>& bytes) {
        if (s_bytes.size() > maxBytes)
            return dmSynth::ReadResult::tooLarge;
        bytes = s_bytes;
        return dmSynth::ReadResult::read;
    };
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    return {dshowEncoder::writeTone({440.0f, 0.2f, 0.5f}), dshowEncoder::writeTone({1000.0f, 0.05f, 1.0f}),
            dmMidiFile::write({{69, 1}, {-1, 1}, {76, 2}}, 73), dmDlsFile::write({})};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    s_bytes.assign(data, data + size);
    wsDsMediaReader::parse(s_bytes);

    // One synthesiser for the run: its General MIDI set loads once.
    static std::unique_ptr<dmLoader> loader;
    static std::unique_ptr<dmPerformance> performance;
    if (!loader && !dmSynth::create(fuzzReader(), loader, performance))
        return 0;
    std::unique_ptr<dmCollection> bank;
    loader->loadBank("bank", "bank.dls", bank);
    std::unique_ptr<dmSegment> segment;
    if (dsFailed(loader->loadSegment("track.mid", segment)) || !segment)
        return 0;
    if (bank)
        segment->connectBank(*bank);
    performance->download(*segment);
    performance->playPrimary(*segment); // renders the first stretch at once
    performance->stop();
    return 0;
}
