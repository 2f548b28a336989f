/*
 * Implements the two ends of a rendered file: a source that describes its contents as a media
 * type, and renderers that accept or refuse that type. For sound the graph calls acceptInput, then
 * load, and only then play; until load has made a buffer, the playback calls reach no sound.
 */
#include "platform/dshow/dshowGraph_local.h"

#include "platform/dsound/dsBackend.h"

#include <cstring>

namespace
{
constexpr std::uint16_t kRgbBits = 24;
} // namespace

dshowSourceFilter::dshowSourceFilter(std::shared_ptr<const dshowMediaFile> file) : m_file(std::move(file))
{
    addPin("Output", dshowPin::Direction::output);
    // "Output" is added first, so output pin 0 is the picture; an audio file sends its samples
    // through "Output" and needs no second pin.
    if (m_file->kind == dshowMediaFile::Kind::video && !m_file->samples.empty())
        addPin("Audio", dshowPin::Direction::output);
}

dshowMediaType dshowSourceFilter::outputType() const
{
    dshowMediaType type;
    if (m_file->kind == dshowMediaFile::Kind::audio)
    {
        type.major = dshowMajorType::audio;
        type.subtype = dshowSubtype::pcm;
        type.formatType = dshowFormatType::waveFormat;
        return type;
    }
    type.major = dshowMajorType::video;
    type.subtype = dshowSubtype::rgb24;
    type.formatType = dshowFormatType::videoInfo;
    type.width = static_cast<std::int32_t>(m_file->width);
    type.height = static_cast<std::int32_t>(m_file->height); // positive: the bottom row comes first
    type.bitCount = kRgbBits;
    return type;
}

dshowResult dshowDefaultVideoRenderer::checkMediaType(const dshowMediaType& type)
{
    return type.major == dshowMajorType::video ? dshowError::Ok : dshowError::TypeNotAccepted;
}

dshowAudioRenderer::dshowAudioRenderer()
{
    addPin("Audio Input pin (rendered)", dshowPin::Direction::input);
}

dshowResult dshowAudioRenderer::acceptInput(const dshowMediaType& type)
{
    return type.major == dshowMajorType::audio && type.subtype == dshowSubtype::pcm ? dshowError::Ok
                                                                                     : dshowError::TypeNotAccepted;
}

bool dshowAudioRenderer::load(const dshowMediaFile& file, std::int32_t volume)
{
    // Empty sound is refused before a device is made.
    if (file.samples.empty() || dsFailed(dsCreateDevice(m_device)) || !m_device)
        return false;
    dsBufferDesc desc;
    desc.flags = dsFlag::CtrlVolume | dsFlag::GlobalFocus;
    desc.bytes = static_cast<std::uint32_t>(file.samples.size());
    desc.format = file.format;
    if (dsFailed(m_device->createBuffer(desc, m_buffer)) || !m_buffer)
        return false;
    dsLockRegion region;
    if (dsFailed(m_buffer->lock(0, 0, region, kDsLockEntireBuffer)) || !region.first)
        return false;
    // The smaller of the two sizes bounds the copy, so it neither overruns the locked region nor
    // reads past the samples.
    std::memcpy(region.first, file.samples.data(), std::min<std::size_t>(region.firstBytes, file.samples.size()));
    m_buffer->unlock(region);
    m_buffer->setVolume(volume);
    return true;
}

void dshowAudioRenderer::play()
{
    if (m_buffer && !dsFailed(m_buffer->play(0)))
        m_playing = true;
}

void dshowAudioRenderer::stop()
{
    // Cleared so that a sound stopped early is not taken for one that reached its end.
    m_playing = false;
    if (m_buffer)
        m_buffer->stop();
}

void dshowAudioRenderer::rewind()
{
    if (m_buffer)
        m_buffer->setCurrentPosition(0);
}

void dshowAudioRenderer::setVolume(std::int32_t volume)
{
    if (m_buffer)
        m_buffer->setVolume(volume);
}

bool dshowAudioRenderer::takeCompletion()
{
    std::uint32_t status = 0;
    // A failed status query counts as not finished and leaves m_playing set, so the next poll asks
    // again. Clearing it below makes the answer true once for each play.
    if (!m_playing || !m_buffer || dsFailed(m_buffer->getStatus(status)) || (status & dsStatus::Playing) != 0)
        return false;
    m_playing = false;
    return true;
}
