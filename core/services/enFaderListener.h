#pragma once

// Told of the music envelope's and the track's events by the fader and the
// music player. A listener that is destroyed while the fader still names it
// is taken out of the fader, so the fader never calls a dead object.
class enFaderListener
{
public:
    enFaderListener() = default;
    enFaderListener(const enFaderListener&) = default;
    enFaderListener& operator=(const enFaderListener&) = default;
    virtual ~enFaderListener();

    // The fade-in reached the ceiling.
    virtual void started() {}
    // The fade-out ended, or the track ended without looping.
    virtual void stopped() {}
    // A looping track started again.
    virtual void looping() {}
    // A synchronisation notice of the music player.
    virtual void sync(int) {}
};
