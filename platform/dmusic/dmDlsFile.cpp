/*
 * Checks that a buffer holds a well-formed DLS bank within set limits, and writes a small bank
 * with one looped sine wave. check walks the top-level chunks twice: the first pass finds the pool
 * table and the wave pool, and the second checks the instruments against the wave lengths found
 * there. Both rest on forEachChunk, which refuses a chunk that overruns its parent, so nested
 * checks work on spans already known to fit. write builds its chunks from the inside out, since a
 * chunk's size comes before its contents.
 */
#include "platform/dmusic/dmDlsFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <string_view>

namespace
{
constexpr std::size_t kChunkHeader = 8;  // id and size
constexpr std::size_t kListType = 4;
// For the checks, the header sizes from here on are minimums: a longer header passes and its
// further bytes are not looked at.
constexpr std::uint32_t kCollectionHeaderBytes = 4;
constexpr std::uint32_t kInstrumentHeaderBytes = 12;
constexpr std::uint32_t kRegionHeaderBytes = 12;
constexpr std::uint32_t kWaveLinkBytes = 12;
constexpr std::uint32_t kSampleHeaderBytes = 20;
constexpr std::uint32_t kSampleLoopBytes = 16;
constexpr std::uint32_t kPoolTableHeaderBytes = 8;
constexpr std::uint32_t kArticulationHeaderBytes = 8;
constexpr std::uint32_t kConnectionBytes = 12;
constexpr std::uint32_t kWaveFormatBytes = 16;
constexpr std::uint32_t kMaxKey = 127;
constexpr std::uint32_t kMaxLoops = 1;
constexpr std::uint32_t kBankBits = 0x80007F7Fu; // drum flag, bank MSB and LSB
constexpr std::uint16_t kPcm = 1;
constexpr std::uint32_t kMinRate = 1000;
constexpr std::uint32_t kMaxRate = 96000;

// A stretch of the bank's bytes; reads past its end are refused by callers.
struct Span
{
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;

    // Put together byte by byte as little-endian, so neither alignment nor the host's byte order
    // matters. The caller must know that at + 4 is within size.
    std::uint32_t u32(std::size_t at) const
    {
        return std::uint32_t(data[at]) | std::uint32_t(data[at + 1]) << 8 | std::uint32_t(data[at + 2]) << 16 |
               std::uint32_t(data[at + 3]) << 24;
    }
    std::uint16_t u16(std::size_t at) const { return std::uint16_t(data[at] | data[at + 1] << 8); }
    // Unlike u32 and u16, this checks the bounds itself and answers false past the end.
    bool is(std::size_t at, std::string_view id) const
    {
        return at + id.size() <= size && std::memcmp(data + at, id.data(), id.size()) == 0;
    }
};

// Only views into the bank's bytes, so a chunk must not outlive the buffer.
struct Chunk
{
    std::string_view id;
    std::string_view listType; // empty unless a LIST
    Span body;                 // a LIST's body starts after its type
    std::size_t offset = 0;    // of the chunk's header in its parent
};

// Calls visit for each chunk of the span in order; false when a chunk does
// not fit its parent or visit refuses one.
bool forEachChunk(const Span& span, const std::function<bool(const Chunk&)>& visit)
{
    std::size_t at = 0;
    // Fewer than eight bytes left cannot hold a header and are ignored, so an empty span passes.
    // The subtraction needs at <= size, which the break at the end of the loop ensures.
    while (span.size - at >= kChunkHeader)
    {
        const std::uint32_t size = span.u32(at + 4);
        // Compared with what is left instead of added to at, so a huge size field cannot wrap
        // around and pass.
        if (size > span.size - at - kChunkHeader)
            return false;
        Chunk chunk;
        chunk.id = std::string_view(reinterpret_cast<const char*>(span.data + at), 4);
        chunk.offset = at;
        chunk.body = {span.data + at + kChunkHeader, size};
        if (chunk.id == "LIST")
        {
            // A list must at least have room for its type, or the subtraction below would wrap.
            if (size < kListType)
                return false;
            chunk.listType = std::string_view(reinterpret_cast<const char*>(chunk.body.data), 4);
            chunk.body = {chunk.body.data + kListType, size - kListType};
        }
        if (!visit(chunk))
            return false;
        // Chunks start on even offsets, but the size field leaves out the pad byte: a body of 5
        // bytes at offset 0 puts the next header at 8 + 5 + 1 = 14.
        at += kChunkHeader + size + (size & 1u);
        if (at > span.size)
            break; // the last chunk's pad byte may be missing
    }
    return true;
}

// A sample header: its size field, unity key and loops inside the chunk, at
// most one loop, and inside the wave when its length is known.
bool checkSampleHeader(const Span& body, std::uint64_t frames)
{
    if (body.size < kSampleHeaderBytes)
        return false;
    const std::uint32_t headerBytes = body.u32(0);
    const std::uint32_t loops = body.u32(16);
    // The loops follow the header at the size it declares, not at a fixed 20. That size is tested
    // against the body first so the subtraction cannot wrap. A 36-byte body with a 20-byte header
    // leaves 16 bytes, just enough for one loop.
    if (headerBytes < kSampleHeaderBytes || headerBytes > body.size || body.u16(4) > kMaxKey || loops > kMaxLoops ||
        std::uint64_t(loops) * kSampleLoopBytes > body.size - headerBytes)
        return false;
    if (loops == 0 || frames == 0)
        return true;
    // Held in 64 bits so that start + length cannot wrap. The loop may end exactly at the wave's
    // end: start 0 and length 100 fit 100 frames.
    const std::uint64_t start = body.u32(headerBytes + 8);
    const std::uint64_t length = body.u32(headerBytes + 12);
    return body.u32(headerBytes) >= kSampleLoopBytes && length > 0 && start + length <= frames;
}

bool checkArticulation(const Chunk& chunk)
{
    // Other chunks in an articulation list are passed over, not refused.
    if (chunk.id != "art1" && chunk.id != "art2")
        return true;
    const Span& body = chunk.body;
    if (body.size < kArticulationHeaderBytes)
        return false;
    const std::uint32_t headerBytes = body.u32(0);
    const std::uint32_t count = body.u32(4);
    // The product is taken in 64 bits, since a large count times 12 would overflow 32 and look
    // small.
    return headerBytes >= kArticulationHeaderBytes && headerBytes <= body.size &&
           std::uint64_t(count) * kConnectionBytes <= body.size - headerBytes;
}

bool checkArticulations(const Chunk& list)
{
    return forEachChunk(list.body, checkArticulation);
}

bool isArticulationList(const Chunk& chunk)
{
    return chunk.id == "LIST" && (chunk.listType == "lart" || chunk.listType == "lar2");
}

// Once checkPool succeeds, frames has one entry per cue, so any cue below cues is a valid index.
struct Pool
{
    std::uint32_t cues = 0;
    std::vector<std::uint64_t> frames; // each cue's wave length
};

bool checkRegion(const Span& body, const Pool& pool)
{
    bool header = false;
    bool link = false;
    std::uint32_t cue = 0;
    // Collected and checked after the walk: a sample header may come before the link that names
    // its wave, as it does in the banks write makes.
    std::vector<Span> samples;
    const bool walked = forEachChunk(body, [&](const Chunk& chunk) {
        if (chunk.id == "rgnh")
        {
            const Span& h = chunk.body;
            // Two ranges, keys and then velocities, each with low <= high <= 127.
            header = h.size >= kRegionHeaderBytes && h.u16(0) <= h.u16(2) && h.u16(2) <= kMaxKey &&
                     h.u16(4) <= h.u16(6) && h.u16(6) <= kMaxKey;
            return header;
        }
        if (chunk.id == "wlnk")
        {
            link = chunk.body.size >= kWaveLinkBytes;
            // The cue index is the last field of the link, after the options, the phase group and
            // the channel.
            cue = link ? chunk.body.u32(8) : 0;
            return link;
        }
        if (chunk.id == "wsmp")
            samples.push_back(chunk.body);
        return !isArticulationList(chunk) || checkArticulations(chunk);
    });
    // The cue is tested here, before it indexes pool.frames below.
    if (!walked || !header || !link || cue >= pool.cues)
        return false;
    return std::all_of(samples.begin(), samples.end(),
                       [&](const Span& sample) { return checkSampleHeader(sample, pool.frames[cue]); });
}

bool checkInstrument(const Span& body, const Pool& pool)
{
    std::uint32_t declared = 0;
    bool header = false;
    std::uint32_t regions = 0;
    const bool walked = forEachChunk(body, [&](const Chunk& chunk) {
        if (chunk.id == "insh")
        {
            const Span& h = chunk.body;
            // Bits outside the drum flag and the two 7-bit bank numbers must be clear, and the
            // program must be at most 127.
            header = h.size >= kInstrumentHeaderBytes && (h.u32(4) & ~kBankBits) == 0 && h.u32(8) <= kMaxKey;
            declared = header ? h.u32(0) : 0;
            return header && declared <= dmDlsFile::kMaxRegions;
        }
        if (chunk.id == "LIST" && chunk.listType == "lrgn")
            return forEachChunk(chunk.body, [&](const Chunk& region) {
                if (region.id != "LIST" || (region.listType != "rgn " && region.listType != "rgn2"))
                    return true;
                // Counted before the region is checked, so a list with too many regions ends the
                // walk early. The count runs on across region lists if there are several.
                return ++regions <= dmDlsFile::kMaxRegions && checkRegion(region.body, pool);
            });
        return !isArticulationList(chunk) || checkArticulations(chunk);
    });
    // The regions found must equal the number declared; zero of both is accepted.
    return walked && header && regions == declared;
}

// A PCM wave: its format, its data whole frames, its own sample header.
bool checkWave(const Span& body, std::uint64_t& frames)
{
    bool format = false;
    std::uint32_t blockBytes = 0;
    bool data = false;
    // Checked after the walk, because the loop is measured against the frame count and a sample
    // header may precede the data.
    std::vector<Span> samples;
    const bool walked = forEachChunk(body, [&](const Chunk& chunk) {
        if (chunk.id == "fmt ")
        {
            const Span& f = chunk.body;
            if (f.size < kWaveFormatBytes)
                return false;
            const std::uint16_t channels = f.u16(2);
            const std::uint32_t rate = f.u32(4);
            const std::uint16_t bits = f.u16(14);
            blockBytes = f.u16(12);
            // A frame must be exactly one sample per channel: 2 channels of 16 bits give 4 bytes,
            // 1 channel of 8 bits gives 1.
            format = f.u16(0) == kPcm && (channels == 1 || channels == 2) && (bits == 8 || bits == 16) &&
                     rate >= kMinRate && rate <= kMaxRate && blockBytes == channels * bits / 8u;
            return format;
        }
        if (chunk.id == "data")
        {
            // The format has to come before the data. Only an accepted format guarantees that
            // blockBytes is not zero, which the remainder and the division below depend on.
            if (!format || chunk.body.size == 0 || chunk.body.size % blockBytes != 0)
                return false;
            data = true;
            frames = chunk.body.size / blockBytes;
            return true;
        }
        if (chunk.id == "wsmp")
            samples.push_back(chunk.body);
        return true;
    });
    return walked && format && data &&
           std::all_of(samples.begin(), samples.end(),
                       [&](const Span& sample) { return checkSampleHeader(sample, frames); });
}

// The pool table's cues, each at the start of a wave of the pool.
bool checkPool(const Span& table, const Span& pool, Pool& checked)
{
    // Appends to checked.frames, so the caller must pass a fresh Pool.
    if (table.size < kPoolTableHeaderBytes)
        return false;
    const std::uint32_t headerBytes = table.u32(0);
    checked.cues = table.u32(4);
    // Each cue is a 4-byte offset after the table's header. The header size is tested before it is
    // subtracted, and the cue count is limited before the waves are walked.
    if (headerBytes < kPoolTableHeaderBytes || headerBytes > table.size || checked.cues == 0 ||
        checked.cues > dmDlsFile::kMaxWaves || std::uint64_t(checked.cues) * 4 > table.size - headerBytes)
        return false;
    std::vector<std::pair<std::size_t, std::uint64_t>> waves; // offset, frames
    const bool walked = forEachChunk(pool, [&](const Chunk& chunk) {
        if (chunk.id != "LIST" || chunk.listType != "wave")
            return true;
        std::uint64_t frames = 0;
        // The cap is tested first, so a wave beyond it is not examined at all.
        if (waves.size() >= dmDlsFile::kMaxWaves || !checkWave(chunk.body, frames))
            return false;
        waves.emplace_back(chunk.offset, frames);
        return true;
    });
    if (!walked)
        return false;
    for (std::uint32_t cue = 0; cue < checked.cues; ++cue)
    {
        // Counted from the first byte after the pool's list type to a wave's LIST header, which is
        // just what Chunk::offset holds.
        const std::uint32_t offset = table.u32(headerBytes + cue * 4u);
        // Only an exact match will do: an offset into the middle of a wave is refused. Several
        // cues may name the same wave.
        const auto found = std::find_if(waves.begin(), waves.end(),
                                        [offset](const auto& wave) { return wave.first == offset; });
        if (found == waves.end())
            return false;
        // Pushed in cue order, which makes the cue number the index.
        checked.frames.push_back(found->second);
    }
    return true;
}

void putU32(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(std::uint8_t(value >> (8 * i)));
}

// Keeps the low 16 bits; anything above them is dropped.
void putU16(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}

void putId(std::vector<std::uint8_t>& bytes, std::string_view id)
{
    bytes.insert(bytes.end(), id.begin(), id.end());
}

std::vector<std::uint8_t> chunk(std::string_view id, const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> bytes;
    putId(bytes, id);
    // The size without the pad byte added below, as forEachChunk expects.
    putU32(bytes, std::uint32_t(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    if (body.size() & 1u)
        bytes.push_back(0);
    return bytes;
}

std::vector<std::uint8_t> list(std::string_view type, std::initializer_list<std::vector<std::uint8_t>> chunks)
{
    std::vector<std::uint8_t> body;
    // The type is part of the list's body, so the LIST size counts its four bytes too.
    putId(body, type);
    for (const auto& part : chunks)
        body.insert(body.end(), part.begin(), part.end());
    return chunk("LIST", body);
}

// The unity key and the one loop over the whole wave.
std::vector<std::uint8_t> sampleHeader(const dmDlsFile::Instrument& instrument)
{
    std::vector<std::uint8_t> body;
    // The header's own size leaves out the loop: 20 bytes here, then 16 for the loop, 36 in all.
    putU32(body, kSampleHeaderBytes);
    putU16(body, std::uint32_t(instrument.unityKey));
    putU16(body, 0); // fine tune
    putU32(body, 0); // attenuation
    putU32(body, 0); // options
    putU32(body, 1); // loops
    putU32(body, kSampleLoopBytes);
    putU32(body, 0); // forward loop
    putU32(body, 0);
    putU32(body, instrument.frames);
    return body;
}
} // namespace

namespace dmDlsFile
{
bool check(const std::vector<std::uint8_t>& bytes)
{
    const Span file{bytes.data(), bytes.size()};
    // The length is tested first, so the size field read below lies within the buffer.
    if (file.size < kChunkHeader + kListType || !file.is(0, "RIFF") || !file.is(8, "DLS "))
        return false;
    const std::uint32_t riffBytes = file.u32(4);
    // The RIFF size starts counting at the form type, hence at least 4. Bytes after the RIFF chunk
    // are allowed and ignored.
    if (riffBytes < kListType || riffBytes > file.size - kChunkHeader)
        return false;
    const Span body{file.data + kChunkHeader + kListType, riffBytes - kListType};

    // The table and the pool first: instruments link into them.
    int collections = 0, tables = 0, pools = 0, instrumentLists = 0;
    std::uint32_t declared = 0;
    Span table, pool;
    const bool walked = forEachChunk(body, [&](const Chunk& chunk) {
        // A header too short to hold the count is not counted, so the bank is then refused for
        // having no collection header.
        if (chunk.id == "colh" && chunk.body.size >= kCollectionHeaderBytes)
        {
            ++collections;
            declared = chunk.body.u32(0);
        }
        else if (chunk.id == "ptbl")
        {
            ++tables;
            table = chunk.body;
        }
        else if (chunk.id == "LIST" && chunk.listType == "wvpl")
        {
            ++pools;
            pool = chunk.body;
        }
        else if (chunk.id == "LIST" && chunk.listType == "lins")
            ++instrumentLists;
        // Duplicates are only counted here; the test after the walk refuses a bank that has any of
        // the four parts twice.
        return true;
    });
    Pool checkedPool;
    // checkPool comes last, so it runs only when exactly one table and one pool were found.
    if (!walked || collections != 1 || tables != 1 || pools != 1 || instrumentLists != 1 || declared == 0 ||
        declared > kMaxInstruments || !checkPool(table, pool, checkedPool))
        return false;

    std::uint32_t instruments = 0;
    // A second walk, because the instrument list may stand before the pool, as it does in what
    // write produces.
    return forEachChunk(body,
                        [&](const Chunk& chunk) {
                            if (chunk.id != "LIST" || chunk.listType != "lins")
                                return true;
                            return forEachChunk(chunk.body, [&](const Chunk& instrument) {
                                if (instrument.id != "LIST" || instrument.listType != "ins ")
                                    return true;
                                // Stops at the first instrument beyond the declared number; too
                                // few are caught by the comparison after the walk.
                                return ++instruments <= declared && checkInstrument(instrument.body, checkedPool);
                            });
                        }) &&
           instruments == declared;
}

// The rate, frame count and unity key are written as given. For check to accept the result, the
// rate must be 1000 to 96000, there must be at least one frame, and the unity key must be 0 to
// 127.
std::vector<std::uint8_t> write(const Instrument& instrument)
{
    std::vector<std::uint8_t> format;
    putU16(format, kPcm);
    putU16(format, 1);
    putU32(format, instrument.rate);
    // Bytes per second: one channel of 16 bits is 2 bytes a frame, so a rate of 22050 gives 44100.
    putU32(format, instrument.rate * 2);
    putU16(format, 2);
    putU16(format, 16);

    std::vector<std::uint8_t> samples;
    // Clamped so that the peak, 32767, fits a signed 16-bit sample.
    const double amplitude = std::clamp(double(instrument.amplitude), 0.0, 1.0) * 32767.0;
    for (std::uint32_t frame = 0; frame < instrument.frames; ++frame)
    {
        // Worked out from the frame number instead of summed up, so rounding errors do not build
        // up. At 441 Hz and a rate of 44100, frame 25 is a quarter turn, the peak of the sine.
        const double phase = 2.0 * std::numbers::pi * instrument.frequency * frame / instrument.rate;
        // The cast through int16_t keeps the two's complement bits: -1 is stored as FF FF.
        putU16(samples, std::uint16_t(std::int16_t(std::lround(amplitude * std::sin(phase)))));
    }

    std::vector<std::uint8_t> regionHeader;
    // Low and high key, then low and high velocity: the region answers every note.
    for (const std::uint32_t value : {0u, kMaxKey, 0u, kMaxKey})
        putU16(regionHeader, value);
    putU16(regionHeader, 0); // options
    putU16(regionHeader, 0); // key group
    std::vector<std::uint8_t> link;
    putU16(link, 0); // options
    putU16(link, 0); // phase group
    putU32(link, 1); // left channel
    putU32(link, 0); // the pool's first wave
    std::vector<std::uint8_t> instrumentHeader;
    putU32(instrumentHeader, 1); // regions
    putU32(instrumentHeader, 0); // bank 0, melodic
    // A program outside 0 to 127 is pulled to the nearer end, so 200 becomes 127.
    putU32(instrumentHeader, std::uint32_t(std::clamp(instrument.program, 0, int(kMaxKey))));
    std::vector<std::uint8_t> collection;
    putU32(collection, 1);
    std::vector<std::uint8_t> poolTable;
    putU32(poolTable, kPoolTableHeaderBytes);
    putU32(poolTable, 1);
    putU32(poolTable, 0); // the first wave starts the pool

    // The same header goes into the region and the wave, so both carry the same unity key and
    // loop.
    const std::vector<std::uint8_t> sample = sampleHeader(instrument);
    std::vector<std::uint8_t> body;
    putId(body, "DLS ");
    // The order of the format and the data matters: checkWave refuses data that comes before its
    // format.
    for (const auto& part :
         {chunk("colh", collection),
          list("lins", {list("ins ", {chunk("insh", instrumentHeader),
                                      list("lrgn", {list("rgn ", {chunk("rgnh", regionHeader), chunk("wsmp", sample),
                                                                  chunk("wlnk", link)})})})}),
          chunk("ptbl", poolTable),
          list("wvpl", {list("wave", {chunk("fmt ", format), chunk("wsmp", sample), chunk("data", samples)})})})
        body.insert(body.end(), part.begin(), part.end());
    // The body already begins with the form type, so the RIFF size is the whole length less the
    // 8-byte header.
    return chunk("RIFF", body);
}
} // namespace dmDlsFile
