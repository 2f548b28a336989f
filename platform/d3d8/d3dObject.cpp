/*
 * Program and device references share one 64-bit atomic, so a single subtraction shows whether
 * both kinds are gone and the object can be deleted.
 */
#include "platform/d3d8/d3dObject.h"

#include <cassert>

std::uint32_t d3dObject::addRef()
{
    return static_cast<std::uint32_t>((m_count.fetch_add(1) + 1) & kProgramMask);
}

std::uint32_t d3dObject::release()
{
    const std::uint64_t count = m_count.load();
    assert((count & kProgramMask) != 0);
    if ((count & kProgramMask) == 1)
    {
        // Called before the subtraction: the program reference still counted keeps an unbind() in
        // here from deleting the object.
        onReleased();
    }
    const std::uint64_t before = m_count.fetch_sub(1);
    if (before == 1)
    {
        delete this;
    }
    return static_cast<std::uint32_t>((before - 1) & kProgramMask);
}

void d3dObject::bind()
{
    m_count.fetch_add(kBindingUnit);
}

void d3dObject::unbind()
{
    const std::uint64_t before = m_count.fetch_sub(kBindingUnit);
    assert(before >= kBindingUnit);
    if (before == kBindingUnit)
    {
        delete this;
    }
}

std::uint32_t d3dObject::references() const
{
    return static_cast<std::uint32_t>(m_count.load() & kProgramMask);
}
