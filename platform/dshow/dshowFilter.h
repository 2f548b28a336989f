#pragma once
// A filter of a media graph and its pins. An output pin connects to one input
// pin once the input's filter accepts the media type; the graph then streams
// into the input's filter. dshowVideoRenderer is the base of filters that
// take video frames: the graph asks it to check and set the type when it
// connects, and hands it each frame on the graph's streaming thread.
#include <memory>
#include <string>
#include <vector>

#include "platform/dshow/dshowTypes.h"

class dshowFilter;

class dshowPin
{
public:
    enum class Direction
    {
        input,
        output,
    };

    dshowPin(dshowFilter& owner, std::string name, Direction direction)
        : m_owner(owner), m_name(std::move(name)), m_direction(direction)
    {
    }
    dshowPin(const dshowPin&) = delete;
    dshowPin& operator=(const dshowPin&) = delete;

    dshowFilter& owner() const { return m_owner; }
    const std::string& name() const { return m_name; }
    Direction direction() const { return m_direction; }
    dshowPin* connectedTo() const { return m_peer; }
    const dshowMediaType& mediaType() const { return m_type; }

    // Graph-side bookkeeping; one side at a time, as the graph disconnects.
    void attach(dshowPin* peer, const dshowMediaType& type)
    {
        m_peer = peer;
        m_type = type;
    }
    void detach()
    {
        m_peer = nullptr;
        m_type = {};
    }

private:
    dshowFilter& m_owner;
    std::string m_name;
    Direction m_direction;
    dshowPin* m_peer = nullptr;
    dshowMediaType m_type;
};

class dshowFilter
{
public:
    virtual ~dshowFilter() = default;
    dshowFilter(const dshowFilter&) = delete;
    dshowFilter& operator=(const dshowFilter&) = delete;

    // The pin of that name, or null.
    dshowPin* findPin(const std::string& name) const;
    // The index-th pin of the direction, or null.
    dshowPin* pin(dshowPin::Direction direction, std::size_t index) const;
    const std::vector<std::unique_ptr<dshowPin>>& pins() const { return m_pins; }
    bool anyPinConnected() const;

    // Whether an input pin takes the type; a refusal's code is passed on.
    virtual dshowResult acceptInput(const dshowMediaType& type);

protected:
    dshowFilter() = default;
    dshowPin& addPin(std::string name, dshowPin::Direction direction);

private:
    std::vector<std::unique_ptr<dshowPin>> m_pins;
};

class dshowVideoRenderer : public dshowFilter
{
public:
    // Its one input pin is "In".
    dshowVideoRenderer();

    dshowResult acceptInput(const dshowMediaType& type) final;

    virtual dshowResult checkMediaType(const dshowMediaType& type) = 0;
    virtual dshowResult setMediaType(const dshowMediaType& type) = 0;
    // On the graph's streaming thread; a failure aborts the stream.
    virtual dshowResult doRenderSample(const dshowSample& sample) = 0;
};
