#pragma once
// The overlay mixer: a video filter that would draw frames straight onto the
// display's primary surface, in exclusive mode, through the interface below.
// No display of ours shows overlays, so it takes the frames and shows none;
// it keeps what it was given so the player's set-up can be checked.
#include <cstdint>

#include "platform/d3d8/d3dOverlay.h"
#include "platform/dshow/dshowFilter.h"

// The exclusive-mode side of the mixer.
class dshowExclusiveMode
{
public:
    virtual ~dshowExclusiveMode() = default;
    virtual dshowResult setDisplayObject(d3dOverlayDisplay* display) = 0;
    virtual dshowResult setPrimarySurface(d3dOverlaySurface* surface) = 0;
    virtual dshowResult setDrawRectangle(const dshowRect& rect) = 0;
};

class dshowOverlayMixer final : public dshowVideoRenderer, public dshowExclusiveMode
{
public:
    dshowResult checkMediaType(const dshowMediaType& type) override;
    dshowResult setMediaType(const dshowMediaType&) override { return dshowError::Ok; }
    dshowResult doRenderSample(const dshowSample&) override { return dshowError::Ok; }

    dshowResult setDisplayObject(d3dOverlayDisplay* display) override;
    dshowResult setPrimarySurface(d3dOverlaySurface* surface) override;
    dshowResult setDrawRectangle(const dshowRect& rect) override;

    // The input pin's colour key (RGB, low and high) and aspect-ratio mode.
    dshowResult setColourKey(std::uint32_t low, std::uint32_t high);
    dshowResult setStretched(bool stretched);

    d3dOverlayDisplay* display() const { return m_display; }
    d3dOverlaySurface* surface() const { return m_surface; }
    const dshowRect& drawRectangle() const { return m_rect; }
    std::uint32_t colourKeyLow() const { return m_keyLow; }
    std::uint32_t colourKeyHigh() const { return m_keyHigh; }
    bool stretched() const { return m_stretched; }

private:
    d3dOverlayDisplay* m_display = nullptr; // not owned
    d3dOverlaySurface* m_surface = nullptr; // not owned
    dshowRect m_rect;
    std::uint32_t m_keyLow = 0;
    std::uint32_t m_keyHigh = 0;
    bool m_stretched = false;
};
