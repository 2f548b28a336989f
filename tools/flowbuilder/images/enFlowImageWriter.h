#pragma once

#include <cstdint>

class enFile;
class enFlowGrid;
class enFlowMap;
class enImage;

// Pictures of the flow grids for inspection, one pixel per cell (x = i,
// y = j), written as ".gxi" images: the speed grid through the flow colour
// ramp over its own range (2 steps), the flow grid's arrival times in bands
// (below 10 red, to 1000 black, to 2000 green, to 4000 blue, to 8000 yellow,
// to 16000 magenta, beyond white). Writes are safe saves: a failure leaves
// the previous file and gives false.
class enFlowImageWriter
{
public:
    static constexpr float kSpeedSteps = 2.0f;

    // The minimum and maximum are those of the last speed grid drawn.
    void makeSpeedImage(const enFlowMap& speeds, enImage& image);
    static void makeFlowImage(const enFlowGrid& flow, enImage& image);
    // The colour of one arrival time.
    static std::uint32_t flowColour(float time);

    bool writeSpeedImage(const char* path, const enFlowMap& speeds);
    static bool writeFlowImage(const char* path, const enFlowGrid& flow);

    // The smallest and largest cell of the grid (10000000 and -10000000 for
    // a grid without cells).
    void scanRange(const enFlowMap& speeds);

    float steps() const { return m_steps; }
    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }

private:
    float m_steps = 0.0f;
    float m_minimum = 0.0f;
    float m_maximum = 0.0f;
};
