/*
 * Keeps one pointer per collision service and swaps it between a caller's object and a built-in
 * do-nothing one. No install leaves a pointer null, which is why the getters can dereference them
 * unchecked.
 */
#include "core/collision/enCollisionServices.h"

enCollisionServices& enCollisionServices::instance()
{
    // Never destroyed: entities may still be tested during program exit.
    static enCollisionServices* services = new enCollisionServices;
    return *services;
}

void enCollisionServices::installGeometryQuery(enGeometryQuery* query)
{
    m_geometryQuery = query ? query : &m_nullGeometryQuery;
}

void enCollisionServices::installRegistry(enCollisionRegistry* registry)
{
    m_registry = registry ? registry : &m_nullRegistry;
    // Restoring the default counts too, as does installing the same registry twice.
    ++m_registryInstalls;
}

void enCollisionServices::installDebugDraw(enCollisionDebugDraw* drawer)
{
    m_debugDraw = drawer ? drawer : &m_nullDebugDraw;
}

void enCollisionServices::restoreDefaults()
{
    installGeometryQuery(nullptr);
    installRegistry(nullptr);
    installDebugDraw(nullptr);
}
