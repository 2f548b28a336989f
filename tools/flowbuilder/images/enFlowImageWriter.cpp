/*
 * Draws flow grids as images with one pixel per cell and saves them as files. A speed image takes
 * two passes: scanRange finds the smallest and largest value, then each cell is coloured by its
 * place in that range, so equal speeds can differ in colour between grids. Arrival times have
 * fixed bands and need no state, which is why their methods are static.
 */
#include "tools/flowbuilder/images/enFlowImageWriter.h"

#include "core/graphics/enImage.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "game/drivers/flow/enFlowColourRamp.h"
#include "resources/images/wsGxiWriter.h"

#include <algorithm>

namespace
{
constexpr float kScanStart = 10000000.0f;

// Arrival-time bands, each from its bound up to the next.
struct TimeBand
{
    float from;
    enFlowColour colour;
};
// The order must fall, as flowColour takes the first bound the time reaches: 3000 misses 16000,
// 8000 and 4000 and gets blue at 2000. With 10 first it would be black.
constexpr TimeBand kTimeBands[] = {
    {16000.0f, {1, 1, 1}}, // white
    {8000.0f, {1, 0, 1}},  // magenta
    {4000.0f, {1, 1, 0}},  // yellow
    {2000.0f, {0, 0, 1}},  // blue
    {1000.0f, {0, 1, 0}},  // green
    {10.0f, {0, 0, 0}},    // black
};
constexpr enFlowColour kNearGoal{1, 0, 0}; // red, below 10
} // namespace

void enFlowImageWriter::scanRange(const enFlowMap& speeds)
{
    // Both start on the wrong side of the usual values, so the first cell replaces them.
    m_minimum = kScanStart;
    m_maximum = -kScanStart;
    for (int i = 0; i < speeds.nx(); ++i)
        for (int j = 0; j < speeds.nz(); ++j)
        {
            const float v = speeds.value(i, j);
            m_minimum = std::min(m_minimum, v);
            m_maximum = std::max(m_maximum, v);
        }
}

void enFlowImageWriter::makeSpeedImage(const enFlowMap& speeds, enImage& image)
{
    m_steps = kSpeedSteps;
    // The range must be complete before the first pixel, since each colour depends on it.
    scanRange(speeds);
    image.resize(speeds.nx(), speeds.nz());
    for (int i = 0; i < speeds.nx(); ++i)
        for (int j = 0; j < speeds.nz(); ++j)
            image.setPixel(i, j,
                           flowColourRamp::pack(flowColourRamp::colourOf(speeds.value(i, j), m_steps, m_minimum,
                                                                         m_maximum)));
}

std::uint32_t enFlowImageWriter::flowColour(float time)
{
    for (const TimeBand& band : kTimeBands)
        if (time >= band.from)
            return flowColourRamp::pack(band.colour);
    // Negative times and NaN end here too, as they reach no bound.
    return flowColourRamp::pack(kNearGoal);
}

void enFlowImageWriter::makeFlowImage(const enFlowGrid& flow, enImage& image)
{
    image.resize(flow.nx(), flow.nz());
    for (int i = 0; i < flow.nx(); ++i)
        for (int j = 0; j < flow.nz(); ++j)
            image.setPixel(i, j, flowColour(flow.value(i, j)));
}

bool enFlowImageWriter::writeSpeedImage(const char* path, const enFlowMap& speeds)
{
    enImage image;
    makeSpeedImage(speeds, image);
    return wsGxiWriter().write(path, image);
}

bool enFlowImageWriter::writeFlowImage(const char* path, const enFlowGrid& flow)
{
    enImage image;
    makeFlowImage(flow, image);
    return wsGxiWriter().write(path, image);
}
