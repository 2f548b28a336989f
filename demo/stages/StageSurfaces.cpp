/*
 * Keeps one constant table of surface names and colours and serves it whole, by row, as a packed
 * road colour, and as surface types put into the broker. A row's position is its StageSurface
 * value, so lookups index straight into the table and registration gives out the same numbers.
 */
#include "demo/stages/StageSurfaces.h"

#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceTypeParser.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace
{
// Gravel is pale and greyish: darker than the dust it raises and light
// enough that its faint ruts show.
constexpr StageSurfaceRow kStageSurfaceRows[] = {
    {"tarmac", {0.42f, 0.42f, 0.44f}}, {"harddirt", {0.55f, 0.42f, 0.28f}}, {"gravel", {0.70f, 0.66f, 0.58f}},
    {"grass", {0.20f, 0.50f, 0.15f}},  {"mud", {0.35f, 0.25f, 0.15f}},      {"metal", {0.60f, 0.62f, 0.65f}},
    {"rubber", {0.10f, 0.10f, 0.10f}}, {"rock", {0.50f, 0.48f, 0.45f}},     {"hay", {0.85f, 0.75f, 0.35f}},
    {"water", {0.20f, 0.35f, 0.60f}},
};
// Catches a row added or dropped without the enum, but not two rows swapped.
static_assert(std::size(kStageSurfaceRows) == static_cast<std::size_t>(StageSurface::count));
constexpr float kSurfaceQuality = 1.0f;
constexpr float kSurfaceFriction = 1.0f;
constexpr float kSurfaceRestitution = 0.2f;
} // namespace

std::span<const StageSurfaceRow> stageSurfaces()
{
    return kStageSurfaceRows;
}

const StageSurfaceRow& stageSurface(int surface)
{
    // The caller keeps the index between 0 and the row count less one.
    return kStageSurfaceRows[static_cast<std::size_t>(surface)];
}

std::uint32_t stageRoadColour(StageSurface surface)
{
    // A value past the table, such as StageSurface::count, takes the last row, water.
    const auto index = std::min(static_cast<std::size_t>(surface), std::size(kStageSurfaceRows) - 1);
    std::uint32_t rgb = 0;
    // Red goes in first and ends up in the top byte. The cast drops fractions: tarmac's 0.42 gives
    // 107 and its 0.44 gives 112, packed as 0x6B6B70.
    for (const float channel : kStageSurfaceRows[index].colour)
        rgb = rgb << 8 | static_cast<std::uint32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
    return rgb;
}

void registerStageSurfaces()
{
    auto parser = std::make_unique<enSurfaceTypeParser>();
    int index = 0;
    for (const StageSurfaceRow& surface : kStageSurfaceRows)
    {
        const std::string tag = std::string("$surfacetype(") + surface.name + ")";
        parser->setSurface(index++, enName(tag.c_str()), kSurfaceQuality, kSurfaceFriction, kSurfaceRestitution,
                           enName(), true);
    }
    enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
}
