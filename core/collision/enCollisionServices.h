#pragma once

#include "core/collision/enCollisionDebugDraw.h"
#include "core/collision/enCollisionRegistry.h"
#include "core/graphics/enGeometryQuery.h"

#include <cstdint>

// Where engine and game code find the collision services: the installed
// geometry query, collision registry and collision debug drawer between the
// graphics start-up and its shut-down, the do-nothing ones before and after,
// so a query then reports no hit, the registry holds nothing and nothing is
// drawn. The holder owns only its
// do-nothing objects. Main thread only.
class enCollisionServices
{
public:
    static enCollisionServices& instance();

    // Fetch at each use: the current service changes with the renderer.
    enGeometryQuery& getGeometryQuery() { return *m_geometryQuery; }
    enCollisionRegistry& getRegistry() { return *m_registry; }
    enCollisionDebugDraw& getDebugDraw() { return *m_debugDraw; }
    // Counts the registry's installs: the registry is the same one while it stays.
    std::uint64_t registryInstalls() const { return m_registryInstalls; }

    // Null puts the do-nothing query back; the installer keeps ownership.
    void installGeometryQuery(enGeometryQuery* query);
    void installRegistry(enCollisionRegistry* registry);
    void installDebugDraw(enCollisionDebugDraw* drawer);
    // The do-nothing services again; the graphics root calls it before it
    // deletes its own.
    void restoreDefaults();

private:
    enCollisionServices() = default;

    enGeometryQuery m_nullGeometryQuery;
    enGeometryQuery* m_geometryQuery = &m_nullGeometryQuery;
    enCollisionRegistry m_nullRegistry;
    enCollisionRegistry* m_registry = &m_nullRegistry;
    std::uint64_t m_registryInstalls = 0;
    enCollisionDebugDraw m_nullDebugDraw;
    enCollisionDebugDraw* m_debugDraw = &m_nullDebugDraw;
};
