#pragma once
// Plays the one music track the fader asks for: each step it starts a newly
// requested track, follows the fader's level as volume and, at the track's
// end, plays it again (telling the listener it loops) or tells the listener
// it stopped. Tracks are found in the audio folder as ".mid", ".wav" or
// ".mp3"; MIDI plays through the sound manager's music performance (the
// synthesiser, with the track's instrument bank or the General MIDI set),
// wave and compressed tracks through its media graph, which a worker thread
// fills (decoding the bytes the step read for it, as files open on the main
// thread) so the step does not wait on the decoding. Without a
// performance a MIDI track plays nothing while the fader goes on as if it
// played. Main thread only; the worker is joined before the graph is rebuilt
// and before this player goes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/text/enName.h"

class dmSegment;
class enFader;
class wsDsSoundManager;

class wsDsMusic
{
public:
    enum Kind : int
    {
        kNone = -1,
        kMidi = 0,
        kWave = 1,
        kCompressed = 2,
    };

    explicit wsDsMusic(wsDsSoundManager& manager);
    ~wsDsMusic();
    wsDsMusic(const wsDsMusic&) = delete;
    wsDsMusic& operator=(const wsDsMusic&) = delete;

    void update();
    // 0 when started, -1 on failure.
    int play(enFader& request);
    static int findTrack(enName name);

    // Waits for the worker that fills the graph, if one was started.
    void joinStarter();
    bool musicMode() const { return m_musicMode; }

private:
    class Starter;
    struct TrackBytes;

    int startGraphTrack(enName name);
    int startMusicTrack(const enFader& request, int kind);
    void graphStep(enFader& request);
    void musicStep(enFader& request);
    void takeStarterResult(enFader& request);

    wsDsSoundManager& m_manager;
    std::unique_ptr<Starter> m_starter;
    std::unique_ptr<dmSegment> m_segment; // the performance's track
    bool m_musicMode = true; // the last track went to the music performance
    std::int32_t m_lastState = 0;
    float m_lastGraphLevel = -1.0f; // none applied yet
    float m_lastMusicLevel = -1.0f; // likewise
    float m_lastTempo = -1.0f;
};
