#pragma once
// The filters a graph makes for itself when it reads or renders a file.
#include <memory>

#include "platform/dshow/dshowFilter.h"
#include "platform/dshow/dshowFileReader.h"
#include "platform/dsound/dsDevice.h"

// Offers a file's contents on its pin "Output", and a video's own sound on
// its pin "Audio" when it has one.
class dshowSourceFilter final : public dshowFilter
{
public:
    explicit dshowSourceFilter(std::shared_ptr<const dshowMediaFile> file);
    const dshowMediaFile& file() const { return *m_file; }
    const std::shared_ptr<const dshowMediaFile>& shared() const { return m_file; }
    dshowMediaType outputType() const;

private:
    std::shared_ptr<const dshowMediaFile> m_file;
};

// The default video renderer a rendered file gets: takes RGB24 and shows nothing.
class dshowDefaultVideoRenderer final : public dshowVideoRenderer
{
public:
    dshowResult checkMediaType(const dshowMediaType& type) override;
    dshowResult setMediaType(const dshowMediaType&) override { return dshowError::Ok; }
    dshowResult doRenderSample(const dshowSample&) override { return dshowError::Ok; }
};

// Plays PCM sound once through a buffer of the sound mixer.
class dshowAudioRenderer final : public dshowFilter
{
public:
    dshowAudioRenderer();
    dshowResult acceptInput(const dshowMediaType& type) override;
    // The buffer made and filled from the file; false when the mixer refuses it.
    bool load(const dshowMediaFile& file, std::int32_t volume);
    // A video's sound track: the video's stream, not the sound, reports the end.
    void markSoundTrack() { m_soundTrack = true; }
    bool soundTrack() const { return m_soundTrack; }

    void play();
    void stop();
    void rewind();
    void setVolume(std::int32_t volume);
    // True once after the sound played to its end since the last play.
    bool takeCompletion();

private:
    std::unique_ptr<dsDevice> m_device;
    std::unique_ptr<dsBuffer> m_buffer;
    bool m_playing = false; // asked to play and not yet reported complete
    bool m_soundTrack = false;
};
