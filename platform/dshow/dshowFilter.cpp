/*
 * Holds a filter's pins and looks them up by name or position; the video renderer takes a type
 * only once checked, so setMediaType never sees a refused one.
 */
#include "platform/dshow/dshowFilter.h"

dshowPin* dshowFilter::findPin(const std::string& name) const
{
    for (const auto& pin : m_pins)
        if (pin->name() == name)
            return pin.get();
    return nullptr;
}

dshowPin* dshowFilter::pin(dshowPin::Direction direction, std::size_t index) const
{
    // Only pins of the asked direction count index down: with index 1 the first match leaves 0 and
    // the second is returned.
    for (const auto& pin : m_pins)
        if (pin->direction() == direction && index-- == 0)
            return pin.get();
    return nullptr;
}

bool dshowFilter::anyPinConnected() const
{
    for (const auto& pin : m_pins)
        if (pin->connectedTo())
            return true;
    return false;
}

dshowResult dshowFilter::acceptInput(const dshowMediaType&)
{
    return dshowError::TypeNotAccepted;
}

dshowPin& dshowFilter::addPin(std::string name, dshowPin::Direction direction)
{
    // Each pin has its own allocation, so references and peer pointers hold while the vector
    // grows.
    m_pins.push_back(std::make_unique<dshowPin>(*this, std::move(name), direction));
    return *m_pins.back();
}

dshowVideoRenderer::dshowVideoRenderer()
{
    addPin("In", dshowPin::Direction::input);
}

dshowResult dshowVideoRenderer::acceptInput(const dshowMediaType& type)
{
    if (const dshowResult checked = checkMediaType(type); dshowFailed(checked))
        return checked;
    return setMediaType(type);
}
