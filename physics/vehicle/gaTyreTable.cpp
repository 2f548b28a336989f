/*
 * Reads tyre sets from the broker, one type at a time, into a single table made on first use. The
 * constructor drives loadType until it fails, and type() then answers with copies of what was
 * kept.
 */
#include "physics/vehicle/gaTyreTable.h"

#include "core/collision/enSurfaceTypeParser.h"
#include "physics/vehicledata/gaTyreParamBroker.h"

#include <string>

namespace
{
// The surfaces of a tyre type, in the order their sets are read.
constexpr std::array<const char*, gaTyreTable::kSurfaceCount> kSurfaceTags{"$surfacetype(tarmac)",
    "$surfacetype(grass)", "$surfacetype(gravel)", "$surfacetype(harddirt)", "$surfacetype(mud)"};

std::unique_ptr<gaTyreTable>& table()
{
    static std::unique_ptr<gaTyreTable> loaded;
    return loaded;
}
} // namespace

gaTyreTable& gaTyreTable::instance()
{
    if (!table())
        table() = std::make_unique<gaTyreTable>();
    return *table();
}

void gaTyreTable::resetForTests()
{
    table().reset();
}

gaTyreTable::gaTyreTable()
{
    // A gap ends the loading: types numbered after the first incomplete one are not read. Without
    // a surface parser the table stays empty and type() gives the defaults.
    for (int i = 0; loadType(i); ++i)
    {
    }
}

bool gaTyreTable::loadType(int index)
{
    const enSurfaceTypeParser* parser = enSurfaceTypeParser::instance();
    if (parser == nullptr)
        return false;
    TyreType sets{};
    for (const char* tag : kSurfaceTags)
    {
        const std::int32_t surface = parser->findSurface(enName(tag));
        const char* type = enSurfaceTypeParser::surfaceTypeOfTexture(tag).getText();
        const std::string key = std::string(type != nullptr ? type : "") + std::to_string(index);
        gaTyreParams params;
        if (!gaTyreParamBroker().read(key.c_str(), params))
            return false;
        // A surface the table has no place for is read but not kept.
        if (surface >= 0 && surface < kSurfaceCount)
            sets[static_cast<std::size_t>(surface)] = params;
    }
    // Reached only once the sets of all five surfaces were read, so a type that fails halfway
    // leaves nothing in the table.
    m_types.push_back(sets);
    return true;
}

gaTyreTable::TyreType gaTyreTable::type(std::int32_t index) const
{
    if (m_types.empty())
    {
        TyreType defaults;
        defaults.fill(gaTyreParams::makeDefault());
        return defaults;
    }
    // Type 0 exists here, because the empty table has already returned.
    if (index < 0 || index >= typeCount())
        index = 0;
    return m_types[static_cast<std::size_t>(index)];
}
