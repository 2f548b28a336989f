#pragma once

#include "core/collision/enGroundSource.h"
#include "core/text/enName.h"
#include "core/geometry/geF3v.h"

#include <cstdint>
#include <map>
#include <vector>

class enEntity;

// A ground triangle under a point: its material, the surface index that
// the cache gives that material, and its three corners.
struct enGroundTriangle
{
    std::int32_t material = 0;      // enName id of the material's name
    std::int32_t surface = -1;      // surface index, -1 for none
    geF3v vertices[3];
};

// Material ids to surface indices, matched once through the broker's
// surface table and remembered for the rest of the run (a "none" included),
// so physics, wheel effects and tracks pay a map look-up instead of a text
// search. The ground triangles under a point come from the installed ground
// source; with none there is no ground (logged once). Main thread only.
class enSurfaceCache
{
public:
    // Made on first use, never destroyed.
    static enSurfaceCache& instance();

    virtual ~enSurfaceCache() = default;

    enSurfaceCache(const enSurfaceCache&) = delete;
    enSurfaceCache& operator=(const enSurfaceCache&) = delete;

    // The cached surface of the material, else the broker's table's answer,
    // which is then cached; -1 when no surface (or no table) answers.
    std::int32_t lookup(std::int32_t material);
    // The surface of the first ground triangle under the point; 0 when there
    // is no ground there.
    std::int32_t resolve(enEntity* entity, const geF3v& point);
    // Appends the triangles under the point, each with its surface filled.
    void resolveAll(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles);

    // False only when no triangle of the entity's ground anywhere has the
    // surface, so that no query under any point can give it; true when the
    // ground source cannot tell.
    bool groundMayHave(enEntity* entity, std::int32_t surface);

    // Appends one record per triangle of the entity's ground under (x, z),
    // surfaces not yet filled.
    virtual void trianglesUnder(enEntity* entity, const geF3v& point, std::vector<enGroundTriangle>& triangles);

    // The source trianglesUnder asks (null: none, the default); returns the
    // one before. Not owned.
    enGroundSource* installGroundSource(enGroundSource* source);

    int getCachedCount() const { return static_cast<int>(m_surfaces.size()); }

protected:
    enSurfaceCache() = default;

private:
    std::map<std::int32_t, std::int32_t> m_surfaces;
    bool m_hasLast = false; // the last material looked up and its surface
    std::int32_t m_lastMaterial = 0;
    std::int32_t m_lastSurface = -1;
    std::vector<enGroundTriangle> m_resolved; // resolve's triangles, reused
    // groundMayHave's last answer, for that materials stamp and surface.
    bool m_hasKnown = false;
    std::uint64_t m_knownStamp = 0;
    std::int32_t m_knownSurface = -1;
    bool m_knownAnswer = true;
    enGroundSource* m_ground = nullptr;
    bool m_absenceLogged = false;
};
