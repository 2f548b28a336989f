/*
 * Polls three broker Bools in each update outside the editors and turns each one that is true into
 * a stream request. request() takes the first empty slot, counts the request, fills in direction,
 * speed and size, then releases the slot again, so between updates the slots are empty and
 * getStreamCount() gives 0.
 */
#include "game/frontend/pictures/gaFrontendImageStreamManagerAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"

#include <algorithm>

namespace
{
constexpr const char* kLeftPath = "FrontendInput/LeftPressed";
constexpr const char* kRightPath = "FrontendInput/RightPressed";
constexpr const char* kUpPath = "FrontendInput/UpPressed";
constexpr std::int32_t kXGrows = 1;
constexpr std::int32_t kXFalls = 2;
constexpr std::int32_t kYFalls = 3;
constexpr float kRequestSpeed = 100.0f;
constexpr float kRequestSize = 400.0f;
}

gaFrontendImageStreamManagerAI::gaFrontendImageStreamManagerAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaFrontendImageStreamManagerAI::create() const
{
    return std::make_unique<gaFrontendImageStreamManagerAI>();
}

void gaFrontendImageStreamManagerAI::update(enEntity&)
{
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    // The Bools are tested separately and not cleared here, so three held true for four updates
    // make 12 requests.
    enBroker& broker = enBroker::instance();
    if (broker.getBool(enName(kLeftPath)))
        request(kXFalls);
    if (broker.getBool(enName(kRightPath)))
        request(kYFalls);
    if (broker.getBool(enName(kUpPath)))
        request(kXGrows);
}

std::size_t gaFrontendImageStreamManagerAI::getStreamCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_streams.begin(), m_streams.end(), [](const auto& slot) { return slot.has_value(); }));
}

void gaFrontendImageStreamManagerAI::request(std::int32_t direction)
{
    auto free = std::find_if(m_streams.begin(), m_streams.end(), [](const auto& slot) { return !slot; });
    // With no slot free the request is dropped before it is counted.
    if (free == m_streams.end())
        return;
    ++m_requests;
    *free = Stream();
    // The first star goes through the iterator, the second through the optional, which was given a
    // Stream just above.
    Stream& stream = **free;
    stream.direction = direction;
    stream.speed = kRequestSpeed;
    stream.size = kRequestSize;
    // Nothing fills a stream with entities: an empty, inactive stream has
    // nothing to move and is dropped at once.
    if (!stream.active || stream.entities.empty())
        free->reset();
}
