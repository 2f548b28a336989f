#pragma once
// What every headless resource carries beside its interface: the core of the
// device that made it, its pool and its serial number. It counts itself live
// in the core from construction until detach() (called when the program's
// last reference goes), so a reset can tell whether default-pool resources
// are still held.
#include <cstdint>
#include <memory>

#include "platform/d3d8/d3dTypes.h"
#include "platform/d3d8/headless/d3dHeadlessCore.h"

class d3dObject;

class d3dHeadlessResource
{
public:
    d3dHeadlessResource(std::shared_ptr<d3dHeadlessCore> core, d3dPool pool);
    d3dHeadlessResource(const d3dHeadlessResource&) = delete;
    d3dHeadlessResource& operator=(const d3dHeadlessResource&) = delete;

    std::uint32_t serial() const { return m_serial; }
    d3dPool pool() const { return m_pool; }
    bool madeBy(const d3dHeadlessCore& core) const { return m_core.get() == &core; }

    // Serial of a headless object; 0 for none or for an object of another backend.
    static std::uint32_t serialOf(const d3dObject* object);
    static const d3dHeadlessResource* of(const d3dObject* object);

protected:
    ~d3dHeadlessResource();
    void detach();
    d3dHeadlessCore& core() const { return *m_core; }

private:
    std::shared_ptr<d3dHeadlessCore> m_core;
    d3dPool m_pool;
    std::uint32_t m_serial;
    bool m_live = true;
};
