#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Up to ten streams of pictures sliding across the screen, asked for by the
// frontend's left, right and up presses. No stream is ever filled with
// entities, so each request is dropped in the step that made it and no
// picture moves. Kept so that scenes naming it load.
class gaFrontendImageStreamManagerAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFrontendImageStreamManagerAI";
    static constexpr std::size_t kStreamSlots = 10;

    gaFrontendImageStreamManagerAI();

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;

    std::size_t getStreamCount() const;
    std::int32_t getRequestCount() const { return m_requests; }

private:
    // Directions: 1 x grows, 2 x falls, 3 y falls, 4 y grows.
    struct Stream
    {
        std::vector<enName> entities;
        std::int32_t direction = 0;
        float speed = 0.0f; // 2D units a step
        float size = 0.0f;  // how far past the edge it ends
        bool active = false;
    };

    void request(std::int32_t direction);

    std::array<std::optional<Stream>, kStreamSlots> m_streams;
    std::int32_t m_requests = 0; // requests that found a free slot
};
