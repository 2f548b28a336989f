/*
 * Keeps the core's count of live resources per pool in step with the objects, under the core's
 * mutex: construction counts one up and detach counts it down.
 */
#include "platform/d3d8/headless/d3dHeadlessResource.h"

#include "platform/d3d8/d3dObject.h"

d3dHeadlessResource::d3dHeadlessResource(std::shared_ptr<d3dHeadlessCore> core, d3dPool pool)
    : m_core(std::move(core)), m_pool(pool)
{
    std::lock_guard guard(m_core->mutex);
    m_serial = m_core->newSerial();
    m_core->resourceMade(pool);
}

d3dHeadlessResource::~d3dHeadlessResource()
{
    detach();
}

void d3dHeadlessResource::detach()
{
    std::lock_guard guard(m_core->mutex);
    // detach can run twice, on the last release and again from the destructor; the flag lets only
    // the first run count.
    if (m_live)
    {
        m_live = false;
        m_core->resourceReleased(m_pool);
    }
}

const d3dHeadlessResource* d3dHeadlessResource::of(const d3dObject* object)
{
    return dynamic_cast<const d3dHeadlessResource*>(object);
}

std::uint32_t d3dHeadlessResource::serialOf(const d3dObject* object)
{
    const d3dHeadlessResource* resource = of(object);
    return resource ? resource->serial() : 0;
}
