/*
 * Judges a connection by its major type alone and keeps set-up values as given for the accessors
 * to hand back.
 */
#include "platform/dshow/dshowOverlayMixer.h"

dshowResult dshowOverlayMixer::checkMediaType(const dshowMediaType& type)
{
    return type.major == dshowMajorType::video ? dshowError::Ok : dshowError::TypeNotAccepted;
}

dshowResult dshowOverlayMixer::setDisplayObject(d3dOverlayDisplay* display)
{
    // Stored before it is judged: a null display answers InvalidArg and also clears the one kept
    // before.
    m_display = display;
    return display ? dshowError::Ok : dshowError::InvalidArg;
}

dshowResult dshowOverlayMixer::setPrimarySurface(d3dOverlaySurface* surface)
{
    // As with the display, null is refused but still replaces the old surface.
    m_surface = surface;
    return surface ? dshowError::Ok : dshowError::InvalidArg;
}

dshowResult dshowOverlayMixer::setDrawRectangle(const dshowRect& rect)
{
    m_rect = rect;
    return dshowError::Ok;
}

dshowResult dshowOverlayMixer::setColourKey(std::uint32_t low, std::uint32_t high)
{
    m_keyLow = low;
    m_keyHigh = high;
    return dshowError::Ok;
}

dshowResult dshowOverlayMixer::setStretched(bool stretched)
{
    m_stretched = stretched;
    return dshowError::Ok;
}
