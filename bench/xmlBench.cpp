// XML parse, tree free and write, against pugixml with its default options.

#include "benchSupport.h"

#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/xml/enXmlWriter.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace
{
constexpr std::size_t kMegabyte = 1 << 20;
constexpr int kFreeRoundsSmall = 100;
constexpr int kFreeRoundsLarge = 20;

// Counts the usable size of the block, not the size asked for: peerDeallocate receives only a
// pointer and can query the same figure again, so additions and removals balance.
void* peerAllocate(std::size_t size)
{
    void* block = std::malloc(size);
    if (block != nullptr)
        benchHeap::add(malloc_usable_size(block));
    return block;
}

void peerDeallocate(void* block)
{
    if (block == nullptr)
        return;
    // The size has to be queried before the block is freed.
    benchHeap::remove(malloc_usable_size(block));
    std::free(block);
}

// The first call builds both documents, whichever is asked for, and later calls return the same
// strings, so callers may hold the reference. Any value other than 1 selects the ten-megabyte
// text.
const std::string& document(std::size_t megabytes)
{
    static std::string one = benchSceneXml(kMegabyte);
    static std::string ten = benchSceneXml(10 * kMegabyte);
    return megabytes == 1 ? one : ten;
}

// The parser ends with this call while the tree lives on with the caller, so a timed parse
// includes the parser's own teardown.
std::unique_ptr<enXmlElement> engineParse(const std::string& text)
{
    enXmlParser parser;
    return parser.parse(text.data(), text.size());
}

void engineParseRun(benchmark::State& state, std::size_t megabytes)
{
    const std::string& text = document(megabytes);
    engineParse(text); // the names are interned once, as in a game that loads its second scene
    std::size_t peak = 0;
    for (auto _ : state)
    {
        benchHeap::resetPeak();
        // Read straight after the reset, the peak serves as the baseline: the difference leaves
        // out what was held already, such as the source documents.
        const std::size_t before = benchHeap::peak();
        std::unique_ptr<enXmlElement> root = engineParse(text);
        peak = benchHeap::peak() - before;
        if (root == nullptr)
            state.SkipWithError("the document did not parse");
        state.PauseTiming();
        // Without this the tree would be freed at the end of the round, after the clock has
        // resumed, and the parse would be charged for it.
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    // The value of the last round, in units of 2^20 bytes: 3145728 shows as 3.
    state.counters["peak_MB"] = double(peak) / kMegabyte;
}

void peerParseRun(benchmark::State& state, std::size_t megabytes)
{
    const std::string& text = document(megabytes);
    std::size_t peak = 0;
    for (auto _ : state)
    {
        pugi::xml_document doc;
        benchHeap::resetPeak();
        const std::size_t before = benchHeap::peak();
        // load_buffer parses a private copy of the text, which therefore counts in the peak.
        if (!doc.load_buffer(text.data(), text.size()))
            state.SkipWithError("the document did not parse");
        peak = benchHeap::peak() - before;
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * text.size()));
    state.counters["peak_MB"] = double(peak) / kMegabyte;
}

void engineFreeRun(benchmark::State& state, std::size_t megabytes)
{
    const std::string& text = document(megabytes);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<enXmlElement> root = engineParse(text);
        state.ResumeTiming();
        // The only work between resuming the clock and the end of the round, apart from loop
        // overhead.
        root.reset();
    }
}

void peerFreeRun(benchmark::State& state, std::size_t megabytes)
{
    const std::string& text = document(megabytes);
    for (auto _ : state)
    {
        state.PauseTiming();
        // Held by pointer so that the whole document object is destroyed in the timed part,
        // matching the root in engineFreeRun.
        auto doc = std::make_unique<pugi::xml_document>();
        doc->load_buffer(text.data(), text.size());
        state.ResumeTiming();
        doc.reset();
    }
}

void engineWriteRun(benchmark::State& state, std::size_t megabytes)
{
    // One tree serves all rounds, which keeps parsing out of the timed loop.
    const std::unique_ptr<enXmlElement> root = engineParse(document(megabytes));
    std::size_t written = 0;
    for (auto _ : state)
    {
        // Declared inside the loop, so allocating and releasing the output is part of each timed
        // write.
        std::unique_ptr<char[]> text;
        std::size_t length = 0;
        if (!xmlToText(*root, text, length))
            state.SkipWithError("the tree was not written");
        written = length;
        benchmark::DoNotOptimize(text.get());
    }
    // Throughput counts the bytes produced, not those parsed, since the two writers may format the
    // same tree at different lengths.
    state.SetBytesProcessed(std::int64_t(state.iterations() * written));
}

// pugixml hands over its output in pieces, so each write appends to the text.
class StringWriter : public pugi::xml_writer
{
public:
    void write(const void* data, std::size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

void peerWriteRun(benchmark::State& state, std::size_t megabytes)
{
    pugi::xml_document doc;
    doc.load_buffer(document(megabytes).data(), document(megabytes).size());
    std::size_t written = 0;
    for (auto _ : state)
    {
        StringWriter writer;
        // Without format_no_declaration, save would put an XML declaration in front when the
        // document has none of its own.
        doc.save(writer, "  ", pugi::format_indent | pugi::format_no_declaration);
        written = writer.text.size();
        benchmark::DoNotOptimize(writer.text.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations() * written));
}

const bool registered = [] {
    // Must run before pugixml allocates anything: a block from its default functions would later
    // be subtracted by peerDeallocate without ever having been added.
    pugi::set_memory_management_functions(peerAllocate, peerDeallocate);
    for (std::size_t megabytes : {1, 10})
    {
        const std::string size = std::to_string(megabytes) + "MB";
        benchAdd("xml_parse_" + size + "/korlan", engineParseRun, megabytes);
        benchAdd("xml_parse_" + size + "/peer:pugixml", peerParseRun, megabytes);
        // Freeing takes microseconds but each round parses first, untimed: a
        // fixed count keeps the run from parsing for minutes.
        const int freeRounds = megabytes == 1 ? kFreeRoundsSmall : kFreeRoundsLarge;
        benchAdd("xml_free_" + size + "/korlan", engineFreeRun, megabytes)->Iterations(freeRounds);
        benchAdd("xml_free_" + size + "/peer:pugixml", peerFreeRun, megabytes)->Iterations(freeRounds);
        benchAdd("xml_write_" + size + "/korlan", engineWriteRun, megabytes);
        benchAdd("xml_write_" + size + "/peer:pugixml", peerWriteRun, megabytes);
    }
    return true;
}();
}
