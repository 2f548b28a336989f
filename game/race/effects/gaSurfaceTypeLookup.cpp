/*
 * Copies surface indices from the parsed surface list into the static table of gaSurfaceTypes.
 * ensure may be called repeatedly: it reports false until a parser exists, then fills the table
 * and sets s_done, after which further calls return at once. forget clears the table and the flag
 * together, so the two cannot disagree.
 */
#include "game/race/effects/gaSurfaceTypeLookup.h"

#include "core/collision/enSurfaceTypeParser.h"
#include "core/text/enName.h"
#include "physics/vehicle/gaSurfaceTypes.h"

#include <iterator>

namespace
{
struct GroundName
{
    gaSurfaceTypes::Ground kind;
    const char* material;
};

constexpr GroundName kGroundNames[] = {
    {gaSurfaceTypes::kTarmac, "$surfacetype(tarmac)"},
    {gaSurfaceTypes::kHardDirt, "$surfacetype(harddirt)"},
    {gaSurfaceTypes::kGravel, "$surfacetype(gravel)"},
    {gaSurfaceTypes::kGrass, "$surfacetype(grass)"},
    {gaSurfaceTypes::kMud, "$surfacetype(mud)"},
    {gaSurfaceTypes::kMetal, "$surfacetype(metal)"},
    {gaSurfaceTypes::kRubber, "$surfacetype(rubber)"},
    {gaSurfaceTypes::kRock, "$surfacetype(rock)"},
    {gaSurfaceTypes::kHay, "$surfacetype(hay)"},
};
// Checks only the number of rows; a kind listed twice in place of another would still compile.
static_assert(std::size(kGroundNames) == gaSurfaceTypes::kGroundCount, "one name per ground kind");

constexpr const char* kWaterName = "$surfacetype(water)";
}

bool gaSurfaceTypeLookup::ensure()
{
    if (s_done)
        return true;
    const enSurfaceTypeParser* parser = enSurfaceTypeParser::instance();
    if (parser == nullptr)
        return false;
    for (const GroundName& entry : kGroundNames)
        gaSurfaceTypes::setGround(entry.kind, parser->findSurface(enName(entry.material)));
    gaSurfaceTypes::setWater(parser->findSurface(enName(kWaterName)));
    // From here on a changed surface list goes unnoticed until forget is called.
    s_done = true;
    return true;
}

void gaSurfaceTypeLookup::forget()
{
    gaSurfaceTypes::reset();
    s_done = false;
}
