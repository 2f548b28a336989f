#pragma once

#include "core/enCollisionRegistry.h"
#include "core/enGeometryQuery.h"

// Where engine and game code find the collision services: the installed
// geometry query and collision registry between the graphics start-up and
// its shut-down, the do-nothing ones before and after, so a query then
// reports no hit and the registry holds nothing. The holder owns only its
// do-nothing objects. Main thread only.
class enCollisionServices
{
public:
    static enCollisionServices& instance();

    // Fetch at each use: the current service changes with the renderer.
    enGeometryQuery& getGeometryQuery() { return *m_geometryQuery; }
    enCollisionRegistry& getRegistry() { return *m_registry; }

    // Null puts the do-nothing query back; the installer keeps ownership.
    void installGeometryQuery(enGeometryQuery* query);
    void installRegistry(enCollisionRegistry* registry);
    // The do-nothing services again; the graphics root calls it before it
    // deletes its own.
    void restoreDefaults();

private:
    enCollisionServices() = default;

    enGeometryQuery m_nullGeometryQuery;
    enGeometryQuery* m_geometryQuery = &m_nullGeometryQuery;
    enCollisionRegistry m_nullRegistry;
    enCollisionRegistry* m_registry = &m_nullRegistry;
};
