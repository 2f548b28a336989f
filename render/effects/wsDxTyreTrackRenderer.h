#pragma once
// Knows every tyre-track producer and draws their rings on the ground of a
// part that receives tracks: each texture's triangles in one draw, faded by
// their age in producer steps. Made on first use, never destroyed; the
// producers register and unregister themselves. Main thread only.

#include "core/text/enName.h"
#include "render/effects/wsDxTrackStrip.h"

#include <cstdint>
#include <vector>

class en3d;
class wsDxGraphics;
class wsDxTyreTracks;

class wsDxTyreTrackRenderer
{
public:
    static constexpr std::int32_t kFadeTable[4] = {0, 66, 133, 200}; // steps, by quality
    static constexpr std::int32_t kFadeBeyondTable = 300;

    static wsDxTyreTrackRenderer& instance();

    void addProducer(wsDxTyreTracks* producer);
    // The last producer takes the freed place.
    void removeProducer(wsDxTyreTracks* producer);
    const std::vector<wsDxTyreTracks*>& producers() const { return m_producers; }

    // Every producer's tracks, when the part receives tracks.
    void drawFor(en3d& part);
    // How many steps a track takes to fade, from the broker's quality.
    static std::int32_t fadeLength();

private:
    wsDxTyreTrackRenderer() = default;
    void drawStrip(wsDxGraphics& root, const wsDxTrackStrip& strip, std::int32_t now, std::int32_t fade);

    std::vector<wsDxTyreTracks*> m_producers; // not owned
    std::vector<wsDxTrackStrip::Run> m_runs;  // scratch of one strip's draw
};
