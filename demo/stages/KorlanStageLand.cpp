#include "demo/stages/KorlanStageLand.h"

#include <algorithm>
#include <cmath>

namespace
{
// Beyond the flat reach the land may climb from the road this steeply (a
// bank over the roadside) and fall from it this steeply (an embankment):
// no cliff over the road, no road hanging over a gorge.
constexpr float kBankSlope = 0.4f;
constexpr float kFallSlope = 0.5f;
// The land between the legs takes the road's heights, the nearer sections
// weighing the more (by the inverse square of the squared distance, softened).
constexpr float kBlendSoftening = 100.0f; // m2
// Hills away from the road: up to this high, reached over this distance.
constexpr float kHillHeight = 35.0f; // m
constexpr float kHillRise = 160.0f;  // m
// Their pattern: a few crossing waves, fixed, so the same stage has the same hills.
constexpr float kWaves[][4] = {
    // weight, along x, along z (1/m), phase
    {0.50f, 0.0110f, 0.0130f, 0.7f},
    {0.30f, 0.0230f, -0.0170f, 2.1f},
    {0.20f, -0.0310f, 0.0290f, 4.3f},
};
constexpr float kHillBase = 0.55f; // of the hill height, where the waves add nothing
// The ring of hills at the world's edge, out of the road's sight beyond it.
constexpr float kRimHeight = 70.0f; // m over the hills
constexpr float kRimWidth = 140.0f; // m in from the edge
// The slopes and hills take every few sections only: 20 m apart.
constexpr std::size_t kSparseSections = 4;
constexpr float kNoRoad = 1e9f; // m, higher than any land

float smoothStep(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float waves(float x, float z)
{
    float sum = 0.0f;
    for (const auto& wave : kWaves)
        sum += wave[0] * std::sin(wave[1] * x + wave[3]) * std::cos(wave[2] * z + wave[3]);
    return sum; // within [-1, 1]
}
} // namespace

KorlanStageLand::KorlanStageLand(const KorlanStageShape& shape)
{
    const std::vector<StageSection>& all = shape.sections();
    float minX = all.front().centre.x, maxX = minX, minZ = all.front().centre.z, maxZ = minZ;
    m_lowestRoad = all.front().centre.y;
    for (const StageSection& s : all)
    {
        minX = std::min(minX, s.centre.x), maxX = std::max(maxX, s.centre.x);
        minZ = std::min(minZ, s.centre.z), maxZ = std::max(maxZ, s.centre.z);
        m_lowestRoad = std::min(m_lowestRoad, s.centre.y);
    }
    m_originX = std::floor((minX - kMargin) / kCell) * kCell;
    m_originZ = std::floor((minZ - kMargin) / kCell) * kCell;
    m_columns = static_cast<int>(std::ceil((maxX + kMargin - m_originX) / kCell));
    m_rows = static_cast<int>(std::ceil((maxZ + kMargin - m_originZ) / kCell));
    // Under the road: every corner within the flat reach of a section, by
    // the lowest such section, found section by section over the corners near it.
    const auto index = [this](int i, int j) {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(m_rows + 1) + static_cast<std::size_t>(j);
    };
    std::vector<float> underRoad(static_cast<std::size_t>(m_columns + 1) * static_cast<std::size_t>(m_rows + 1), kNoRoad);
    for (const StageSection& s : all)
    {
        const int lowI = std::max(0, static_cast<int>(std::floor((s.centre.x - kFlatReach - m_originX) / kCell)));
        const int highI = std::min(m_columns, static_cast<int>(std::ceil((s.centre.x + kFlatReach - m_originX) / kCell)));
        const int lowJ = std::max(0, static_cast<int>(std::floor((s.centre.z - kFlatReach - m_originZ) / kCell)));
        const int highJ = std::min(m_rows, static_cast<int>(std::ceil((s.centre.z + kFlatReach - m_originZ) / kCell)));
        for (int i = lowI; i <= highI; ++i)
            for (int j = lowJ; j <= highJ; ++j)
                if (std::hypot(cornerX(i) - s.centre.x, cornerZ(j) - s.centre.z) <= kFlatReach)
                    underRoad[index(i, j)] = std::min(underRoad[index(i, j)], s.centre.y - kSink);
    }
    // The rest from every few sections: the slopes and hills vary slowly.
    std::vector<StageSection> sparse;
    for (std::size_t k = 0; k < all.size(); k += kSparseSections)
        sparse.push_back(all[k]);
    sparse.push_back(all.back());
    m_heights.reserve(underRoad.size());
    for (int i = 0; i <= m_columns; ++i)
        for (int j = 0; j <= m_rows; ++j)
            m_heights.push_back(std::min(underRoad[index(i, j)], landHeight(sparse, cornerX(i), cornerZ(j))));
}

float KorlanStageLand::cornerHeight(int i, int j) const
{
    i = std::clamp(i, 0, m_columns);
    j = std::clamp(j, 0, m_rows);
    return m_heights[static_cast<std::size_t>(i) * static_cast<std::size_t>(m_rows + 1) + static_cast<std::size_t>(j)];
}

float KorlanStageLand::heightAt(float x, float z) const
{
    const float gx = std::clamp((x - m_originX) / kCell, 0.0f, static_cast<float>(m_columns));
    const float gz = std::clamp((z - m_originZ) / kCell, 0.0f, static_cast<float>(m_rows));
    const int i = std::min(static_cast<int>(gx), m_columns - 1);
    const int j = std::min(static_cast<int>(gz), m_rows - 1);
    const float u = gx - static_cast<float>(i), v = gz - static_cast<float>(j);
    const float h00 = cornerHeight(i, j), h01 = cornerHeight(i, j + 1);
    const float h10 = cornerHeight(i + 1, j), h11 = cornerHeight(i + 1, j + 1);
    if (v >= u)
        return h00 + v * (h01 - h00) + u * (h11 - h01);
    return h00 + u * (h10 - h00) + v * (h11 - h10);
}

// The blend of the road's heights with hills farther off, kept by every
// section's bank and embankment slopes where they allow it; where two legs
// at different heights lie close, the higher leg's embankment wins over the
// lower leg's bank (the road under it stays clear all the same).
float KorlanStageLand::landHeight(const std::vector<StageSection>& sections, float x, float z) const
{
    float bank = kNoRoad, embankment = -kNoRoad, nearest = kNoRoad;
    double weighted = 0.0, weights = 0.0;
    for (const StageSection& s : sections)
    {
        const float dx = x - s.centre.x, dz = z - s.centre.z;
        const float squared = dx * dx + dz * dz;
        const float distance = std::sqrt(squared);
        const float beyond = std::max(0.0f, distance - kFlatReach);
        bank = std::min(bank, s.centre.y - kSink + kBankSlope * beyond);
        embankment = std::max(embankment, s.centre.y - kSink - kFallSlope * beyond);
        nearest = std::min(nearest, distance);
        const double weight = 1.0 / ((squared + kBlendSoftening) * (squared + kBlendSoftening));
        weighted += weight * s.centre.y;
        weights += weight;
    }
    const float blend = static_cast<float>(weighted / weights);
    const float hills = kHillHeight * smoothStep((nearest - kFlatReach) / kHillRise) *
                        (kHillBase + (1.0f - kHillBase) * waves(x, z));
    const float toEdge = std::min({x - m_originX, cornerX(m_columns) - x, z - m_originZ, cornerZ(m_rows) - z});
    const float rim = kRimHeight * smoothStep(1.0f - toEdge / kRimWidth);
    const float natural = std::max(blend + hills + rim, lowestLand());
    return std::max(embankment, std::min(bank, natural));
}
