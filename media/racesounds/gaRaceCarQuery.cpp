/*
 * Keeps one global pointer to the installed race and falls back to a static base object while it
 * is null. The pointer is not owned, so clear it with install(nullptr) before that race is
 * destroyed.
 */
#include "media/racesounds/gaRaceCarQuery.h"

namespace
{
gaRaceCarQuery*& installed()
{
    static gaRaceCarQuery* query = nullptr;
    return query;
}
}

gaRaceCarQuery& gaRaceCarQuery::instance()
{
    static gaRaceCarQuery absent;
    gaRaceCarQuery* query = installed();
    return query != nullptr ? *query : absent;
}

void gaRaceCarQuery::install(gaRaceCarQuery* query)
{
    installed() = query;
}

std::int32_t gaRaceCarQuery::getCarId(std::int32_t)
{
    m_absent.report("gaRaceCarQuery: no race data, every car is car 0\n");
    return 0;
}

std::int32_t gaRaceCarQuery::getCarPlayerType(std::int32_t)
{
    m_absent.report("gaRaceCarQuery: no race data, every car is car 0\n");
    return 0;
}
