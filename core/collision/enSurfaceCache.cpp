/*
 * Finds which surface lies under an entity by joining two sources: the installed ground source
 * gives triangles with material ids, and lookup turns each id into a surface index. lookup tries
 * its last answer, then the map, then the text match, and stores what it finds. resolve and
 * resolveAll take their triangles from trianglesUnder, while groundMayHave asks the source for its
 * material list and needs no point. Entries are never dropped, so a later change to the surface
 * table does not reach materials already looked up.
 */
#include "core/collision/enSurfaceCache.h"

#include "core/text/enLog.h"
#include "core/collision/enSurfaceTypeParser.h"

enSurfaceCache& enSurfaceCache::instance()
{
    static enSurfaceCache* const cache = new enSurfaceCache;
    return *cache;
}

std::int32_t enSurfaceCache::lookup(std::int32_t material)
{
    // An answer once given never changes: the last one serves the runs of
    // one material that the ground mostly gives.
    if (m_hasLast && material == m_lastMaterial)
        return m_lastSurface;
    const auto found = m_surfaces.find(material);
    const std::int32_t surface = found != m_surfaces.end()
                                     ? found->second
                                     : enSurfaceTypeParser::findSurfaceByMaterial(enName::fromId(material));
    if (found == m_surfaces.end())
        m_surfaces.emplace(material, surface);
    m_hasLast = true;
    m_lastMaterial = material;
    m_lastSurface = surface;
    return surface;
}

std::int32_t enSurfaceCache::resolve(enEntity* entity, const geF3v& point)
{
    m_resolved.clear();
    trianglesUnder(entity, point, m_resolved);
    // 0 is also a real surface index, so it does not tell missing ground from surface 0; -1 means
    // ground was found but its material matches no surface.
    return m_resolved.empty() ? 0 : lookup(m_resolved.front().material);
}

void enSurfaceCache::resolveAll(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles)
{
    // The caller's list may already hold triangles: with 3 in it, filling starts at index 3 and
    // those before keep their surfaces.
    const std::size_t first = triangles.size();
    trianglesUnder(entity, point, triangles);
    for (std::size_t i = first; i < triangles.size(); ++i)
        triangles[i].surface = lookup(triangles[i].material);
}

bool enSurfaceCache::groundMayHave(enEntity* entity, std::int32_t surface)
{
    enGroundMaterials materials;
    // Without a list nothing can be ruled out, so the answer is true and is not remembered. An
    // empty list does rule the surface out and gives false.
    if (m_ground == nullptr || !m_ground->materialsOf(entity, materials) || materials.ids == nullptr)
        return true;
    // A material's surface, once given, never changes: the stamp and the
    // surface asked decide the answer.
    if (m_hasKnown && materials.stamp == m_knownStamp && surface == m_knownSurface)
        return m_knownAnswer;
    bool found = false;
    for (const std::int32_t material : *materials.ids)
        if (lookup(material) == surface)
        {
            found = true;
            break;
        }
    m_hasKnown = true;
    m_knownStamp = materials.stamp;
    m_knownSurface = surface;
    m_knownAnswer = found;
    return found;
}

void enSurfaceCache::trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles)
{
    if (m_ground != nullptr)
    {
        m_ground->trianglesUnder(entity, point, triangles);
        return;
    }
    if (!m_absenceLogged)
    {
        m_absenceLogged = true;
        logPrintf("enSurfaceCache: no ground source installed, no ground is found\n");
    }
}

enGroundSource* enSurfaceCache::installGroundSource(enGroundSource* source)
{
    enGroundSource* const previous = m_ground;
    m_ground = source;
    m_absenceLogged = false; // a new absence is worth a line again
    return previous;
}
