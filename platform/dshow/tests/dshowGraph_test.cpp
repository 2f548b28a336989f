/*
 * Drives whole graphs from memory: MemoryReader supplies the files, the headless sound machine
 * stands for the mixer, and RecordingRenderer notes the frames it is handed. The fixture resets
 * the shared machines around each test and turns pacing off, so streams run as fast as frames are
 * taken. Video tests connect a source to a renderer, run the graph, and wait for the end of the
 * stream or stop it before they read what the streaming thread recorded. Sound moves on when a
 * test calls advance.
 */
#include "platform/dshow/dshowGraph.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <mutex>

#include "platform/dshow/dshowDecoder.h"
#include "platform/dshow/dshowEncoder.h"
#include "platform/dshow/dshowMachine.h"
#include "platform/dshow/dshowOverlayMixer.h"
#include "platform/dsound/headless/dsHeadlessMachine.h"

namespace
{
// Files by path, from memory.
class MemoryReader final : public dshowFileReader
{
public:
    std::shared_ptr<const dshowMediaFile> read(const std::string& path) override
    {
        const auto found = files.find(path);
        // An unknown path gives null, which renderFile reports as UnknownFileType.
        return found == files.end() ? nullptr : found->second;
    }
    std::map<std::string, std::shared_ptr<const dshowMediaFile>> files;
};

std::shared_ptr<dshowMediaFile> sound(std::uint32_t frames)
{
    auto file = std::make_shared<dshowMediaFile>();
    // The numbers must agree: one 16-bit channel is 2 bytes a frame, and 44100 frames a second
    // make 88200 bytes.
    file->format = {kDsFormatPcm, 1, 44100, 88200, 2, 16, 0};
    file->samples.assign(std::size_t(frames) * 2, 0x10);
    return file;
}

// Frames whose every byte is the frame number plus the byte's row.
std::shared_ptr<dshowMediaFile> video(std::uint32_t width, std::uint32_t height, std::uint32_t count)
{
    auto file = std::make_shared<dshowMediaFile>();
    file->kind = dshowMediaFile::Kind::video;
    file->width = width;
    file->height = height;
    file->framesPerSecond = 25;
    file->frameCount = count;
    // frameBytes() and pitch() follow from the picture's size, so width and height have to be set
    // first.
    file->frames.resize(file->frameBytes() * count);
    for (std::uint32_t frame = 0; frame < count; ++frame)
        for (std::uint32_t row = 0; row < height; ++row)
            std::memset(file->frames.data() + frame * file->frameBytes() + row * file->pitch(), int(frame + row),
                        file->pitch());
    return file;
}

// Keeps the type it was given and the first byte of each frame.
class RecordingRenderer final : public dshowVideoRenderer
{
public:
    dshowResult checkMediaType(const dshowMediaType& type) override
    {
        checked = type;
        return refuse;
    }
    dshowResult setMediaType(const dshowMediaType& type) override
    {
        set = type;
        return dshowError::Ok;
    }
    dshowResult doRenderSample(const dshowSample& sample) override
    {
        // Called on the graph's streaming thread. Tests read the lists without the lock, after
        // waitForEndOfStream or stop.
        std::lock_guard lock(mutex);
        firstBytes.push_back(sample.bytes[0]);
        sizes.push_back(sample.size);
        // The frame is noted before the answer is chosen, so a failing frame is in the lists too.
        return sample.frame == failAt ? dshowError::Fail : dshowError::Ok;
    }

    dshowResult refuse = dshowError::Ok;
    // The largest 32-bit number, which no frame in these tests reaches, so nothing fails by
    // default.
    std::uint32_t failAt = ~0u;
    dshowMediaType checked, set;
    std::mutex mutex;
    std::vector<std::uint8_t> firstBytes;
    std::vector<std::size_t> sizes;
};

class Graph : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The machines are shared by the whole process, so switches left over from an earlier test
        // are cleared before the graph is made.
        dshowMachine::current().reset();
        dshowMachine::current().setPaced(false);
        dsHeadlessMachine::current().reset();
        dshowSetFileReader(&reader);
        ASSERT_EQ(dshowGraph::create(graph), dshowError::Ok);
    }
    void TearDown() override
    {
        graph.reset();
        // The reader is a member of this fixture, so the pointer to it must be withdrawn before
        // the fixture is destroyed.
        dshowSetFileReader(nullptr);
        dshowMachine::current().reset();
        dsHeadlessMachine::current().reset();
    }

    // Every event queued now, by code.
    std::vector<std::int32_t> events()
    {
        std::vector<std::int32_t> codes;
        std::int32_t code = 0;
        std::intptr_t first = 0, second = 0;
        // A wait of 0 takes what is queued now and stops at the first answer other than Ok. The
        // events are used up, so a second call shows just newer ones.
        while (graph->getEvent(code, first, second, 0) == dshowError::Ok)
            codes.push_back(code);
        return codes;
    }

    // Adds a renderer and the file's source and joins them.
    dshowResult connectVideo(const std::string& path, const std::shared_ptr<RecordingRenderer>& renderer)
    {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this helper returns a
        // result.
        EXPECT_EQ(graph->addFilter(renderer, "TEXTURERENDERER"), dshowError::Ok);
        dshowFilter* source = nullptr;
        const dshowResult added = graph->addSourceFilter(path, "SOURCE", source);
        // Returns before source is used, as it may still be null after a failure.
        if (dshowFailed(added))
            return added;
        return graph->connect(*source->findPin("Output"), *renderer->findPin("In"));
    }

    MemoryReader reader;
    std::shared_ptr<dshowGraph> graph;
};

TEST_F(Graph, WaveRendersIntoTheMixerAtItsVolumeAndCompletesAtItsEnd)
{
    // 441 frames last 10 ms and take 882 bytes, the size checked below.
    reader.files["dataaudio/theme.wav"] = sound(441);
    // Set before there is a buffer, so the graph has to remember the volume and apply it once the
    // file is rendered.
    ASSERT_EQ(graph->setVolume(-10000), dshowError::Ok);
    ASSERT_EQ(graph->renderFile("dataaudio/theme.wav"), dshowError::Ok);
    dsHeadlessMachine& mixer = dsHeadlessMachine::current();
    const auto buffer = mixer.lastBuffer();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->volume, -10000);
    EXPECT_EQ(buffer->size(), 882u);

    ASSERT_EQ(graph->run(), dshowError::Ok);
    ASSERT_EQ(graph->setVolume(-500), dshowError::Ok);
    EXPECT_EQ(buffer->volume, -500);
    EXPECT_TRUE(events().empty());
    mixer.advance(440);
    EXPECT_TRUE(events().empty()) << "one frame left";
    // Runs past the one frame left, so the end is reached for certain.
    mixer.advance(10);
    EXPECT_EQ(events(), std::vector<std::int32_t>{dshowEvent::Complete});
    EXPECT_TRUE(events().empty()) << "completion is told once";

    // The graph is still running, so going back to the start also plays the sound again, and a
    // second completion is due.
    ASSERT_EQ(graph->seekToStart(), dshowError::Ok);
    EXPECT_TRUE(buffer->playing);
    EXPECT_EQ(buffer->position, 0u);
    mixer.advance(441);
    EXPECT_EQ(events(), std::vector<std::int32_t>{dshowEvent::Complete});
    // DirectSound volumes go from -10000 to 0, so 1 is just out of range.
    EXPECT_EQ(graph->setVolume(1), dshowError::InvalidArg);
}

TEST_F(Graph, FilesThatCannotPlayLeaveNothingBehind)
{
    reader.files["dataaudio/empty.wav"] = sound(0);
    struct Case
    {
        const char* edge;
        const char* path;
        dshowResult expected;
    };
    const Case cases[] = {
        {"missing or undecodable", "dataaudio/theme.mp3", dshowError::UnknownFileType},
        {"no samples", "dataaudio/empty.wav", dshowError::CannotRender},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        EXPECT_EQ(graph->renderFile(c.path), c.expected);
        // A failed renderFile must take out the source filter and the sound device it may already
        // have added.
        EXPECT_EQ(graph->findFilterByName(c.path), nullptr);
        EXPECT_EQ(graph->findFilterByName("Default DirectSound Device"), nullptr);
    }
    dshowSetFileReader(nullptr);
    // The file is there to be found, so the failure can come just from the missing reader.
    reader.files["dataaudio/theme.wav"] = sound(4);
    EXPECT_EQ(graph->renderFile("dataaudio/theme.wav"), dshowError::UnknownFileType) << "no reader installed";
}

TEST_F(Graph, VideoStreamsEveryFrameInOrderToTheConnectedRenderer)
{
    reader.files["datavideo/logo.avi"] = video(5, 2, 4);
    auto renderer = std::make_shared<RecordingRenderer>();
    ASSERT_EQ(connectVideo("datavideo/logo.avi", renderer), dshowError::Ok);
    EXPECT_EQ(renderer->checked.subtype, dshowSubtype::rgb24);
    EXPECT_EQ(renderer->checked.formatType, dshowFormatType::videoInfo);
    EXPECT_EQ(renderer->set.width, 5);
    // The sign of the height tells the row order, so the size is compared without it.
    EXPECT_EQ(std::abs(renderer->set.height), 2);

    ASSERT_EQ(graph->run(), dshowError::Ok);
    graph->waitForEndOfStream();
    EXPECT_EQ(renderer->firstBytes, (std::vector<std::uint8_t>{0, 1, 2, 3}));
    EXPECT_EQ(renderer->sizes, std::vector<std::size_t>(4, 32)) << "two rows of 15 bytes, each padded to 16";
    EXPECT_EQ(events(), std::vector<std::int32_t>{dshowEvent::Complete});
    dshowState state{};
    EXPECT_EQ(graph->getState(1, state), dshowError::Ok);
    // Reaching the end does not stop the graph; it stays running until stop() is called.
    EXPECT_EQ(state, dshowState::running);
    EXPECT_EQ(graph->stop(), dshowError::Ok);
}

TEST_F(Graph, CompressedVideoStreamsItsDecodedFramesWithItsSoundBeside)
{
    dshowEncoder::Video video;
    video.container = "avi";
    // Six frames at 25 a second last 0.24 s, the length of the tone.
    video.colours = {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF};
    video.tone = dshowEncoder::Tone{440.0f, 0.24f, 0.5f};
    const auto file = dshowDecoder::decode(std::make_shared<const std::vector<std::uint8_t>>(dshowEncoder::writeVideo(video)));
    ASSERT_TRUE(file);
    reader.files["datavideo/colours.avi"] = file;
    auto renderer = std::make_shared<RecordingRenderer>();
    ASSERT_EQ(connectVideo("datavideo/colours.avi", renderer), dshowError::Ok);
    // Connecting the pictures also prepared the file's sound, which is the buffer made last.
    const auto track = dsHeadlessMachine::current().lastBuffer();
    ASSERT_TRUE(track);
    EXPECT_EQ(track->size(), file->samples.size());

    ASSERT_EQ(graph->run(), dshowError::Ok);
    EXPECT_TRUE(track->playing) << "the sound plays as the pictures do";
    graph->waitForEndOfStream();
    ASSERT_EQ(renderer->sizes.size(), 6u);
    for (std::size_t frame = 0; frame < 6; ++frame)
    {
        SCOPED_TRACE(frame);
        EXPECT_EQ(renderer->sizes[frame], file->frameBytes());
        // The first byte is the blue of the bottom-left pixel.
        if (frame < 4)
            EXPECT_LT(renderer->firstBytes[frame], 40);
        else
            EXPECT_GT(renderer->firstBytes[frame], 215);
    }
    // One second of frames is well past the 0.24 s track, so the sound has ended before the events
    // are counted.
    dsHeadlessMachine::current().advance(44100); // the sound ends too
    EXPECT_EQ(events(), std::vector<std::int32_t>{dshowEvent::Complete}) << "one end: the pictures'";
}

TEST_F(Graph, RefusedTypesDoNotConnectAndAFailedFrameAbortsTheStream)
{
    reader.files["datavideo/logo.avi"] = video(4, 4, 6);
    reader.files["dataaudio/theme.wav"] = sound(4);

    auto refusing = std::make_shared<RecordingRenderer>();
    refusing->refuse = dshowError::InvalidArg;
    EXPECT_EQ(connectVideo("datavideo/logo.avi", refusing), dshowError::InvalidArg);
    // A refused type must leave the pin free, not half connected.
    EXPECT_FALSE(refusing->findPin("In")->connectedTo());

    auto failing = std::make_shared<RecordingRenderer>();
    failing->failAt = 2;
    // connectVideo added its filters to the first graph and does not take them out, so the second
    // attempt gets a new graph.
    ASSERT_EQ(dshowGraph::create(graph), dshowError::Ok);
    ASSERT_EQ(connectVideo("datavideo/logo.avi", failing), dshowError::Ok);
    ASSERT_EQ(graph->run(), dshowError::Ok);
    graph->waitForEndOfStream();
    // Frames 0, 1 and 2 were handed over; the failure at 2 kept back the other three.
    EXPECT_EQ(failing->firstBytes.size(), 3u);
    EXPECT_EQ(events(), std::vector<std::int32_t>{dshowEvent::ErrorAbort});
}

TEST_F(Graph, RenderedVideoCanBeMovedOntoTheOverlayMixer)
{
    reader.files["datavideo/logo.avi"] = video(4, 4, 2);
    std::shared_ptr<dshowOverlayMixer> mixer;
    ASSERT_EQ(dshowGraph::createOverlayMixer(mixer), dshowError::Ok);
    ASSERT_EQ(graph->addFilter(mixer, "Overlay Mixer"), dshowError::Ok);
    ASSERT_EQ(graph->renderFile("datavideo/logo.avi"), dshowError::Ok);
    // The mixer was in the graph first, yet renderFile connected the video to a renderer of its
    // own.
    EXPECT_FALSE(mixer->anyPinConnected());

    dshowFilter* renderer = graph->findFilterByName("Video Renderer");
    ASSERT_NE(renderer, nullptr);
    // Fetched while the pins are still joined, since the renderer's pin no longer leads to it
    // after the disconnect.
    dshowPin* upstream = renderer->pin(dshowPin::Direction::input, 0)->connectedTo();
    ASSERT_NE(upstream, nullptr);
    ASSERT_EQ(graph->disconnect(*upstream), dshowError::Ok);
    EXPECT_FALSE(renderer->anyPinConnected());
    ASSERT_EQ(graph->connect(*upstream, *mixer->pin(dshowPin::Direction::input, 0)), dshowError::Ok);
    // The source now feeds the mixer, so taking out the old renderer must leave that connection
    // alone.
    ASSERT_EQ(graph->removeFilter(*renderer), dshowError::Ok);
    EXPECT_EQ(graph->findFilterByName("Video Renderer"), nullptr);
    EXPECT_TRUE(mixer->anyPinConnected());
    ASSERT_EQ(graph->pause(), dshowError::Ok);
    ASSERT_EQ(graph->run(), dshowError::Ok);
    graph->waitForEndOfStream();
    // The mixer answers Ok to each sample, so both frames count as delivered.
    EXPECT_EQ(graph->framesDelivered(), 2u);
}

TEST_F(Graph, ScriptedFailuresAnswerTheirCodes)
{
    dshowMachine& machine = dshowMachine::current();
    machine.fail(dshowOp::createGraph, dshowError::Fail, 1);
    std::shared_ptr<dshowGraph> failed;
    EXPECT_EQ(dshowGraph::create(failed), dshowError::Fail);
    EXPECT_FALSE(failed);
    // The scripted failure was used up by the call before. From here on, failed holds a working
    // graph, the one lastGraph() gives at the end.
    EXPECT_EQ(dshowGraph::create(failed), dshowError::Ok) << "only the next call";

    machine.fail(dshowOp::getState, dshowError::StateIntermediate, 1);
    dshowState state{};
    EXPECT_EQ(graph->getState(1, state), dshowError::StateIntermediate);
    EXPECT_EQ(graph->getState(1, state), dshowError::Ok);

    // With no count given, the failure lasts until the machine is reset in TearDown.
    machine.fail(dshowOp::mediaControl, dshowError::NoInterface);
    EXPECT_EQ(graph->mediaControl(), nullptr);
    EXPECT_NE(graph->mediaEvent(), nullptr);
    EXPECT_EQ(machine.lastGraph(), failed);
}

TEST_F(Graph, StoppingAPacedStreamEndsItsThread)
{
    dshowMachine::current().setPaced(true);
    // 100 frames at 25 a second would take 4 s, so stop() finds the stream waiting for a frame to
    // fall due.
    reader.files["datavideo/slow.avi"] = video(2, 2, 100);
    auto renderer = std::make_shared<RecordingRenderer>();
    ASSERT_EQ(connectVideo("datavideo/slow.avi", renderer), dshowError::Ok);
    ASSERT_EQ(graph->run(), dshowError::Ok);
    ASSERT_EQ(graph->stop(), dshowError::Ok);
    // Must return although the stream was cut short, because a stopped stream counts as ended.
    graph->waitForEndOfStream();
    EXPECT_LT(graph->framesDelivered(), 100u);
    EXPECT_TRUE(events().empty()) << "a stopped stream does not complete";

    // Held before the run starts, so the stream waits ahead of its first frame and none is
    // delivered.
    dshowMachine::current().holdStreams(true);
    ASSERT_EQ(graph->seekToStart(), dshowError::Ok);
    ASSERT_EQ(graph->run(), dshowError::Ok);
    ASSERT_EQ(graph->stop(), dshowError::Ok) << "a held stream stops too";
    EXPECT_EQ(graph->framesDelivered(), 0u);
    // The renderer's list also keeps the frames of the first run, so the last run is measured as a
    // difference.
    const std::size_t before = renderer->firstBytes.size();
    // Without pacing the 100 frames come at once and not over 4 s.
    dshowMachine::current().setPaced(false);
    dshowMachine::current().holdStreams(false);
    ASSERT_EQ(graph->run(), dshowError::Ok);
    graph->waitForEndOfStream();
    EXPECT_EQ(renderer->firstBytes.size() - before, 100u) << "the held frames came once released";
}
} // namespace
