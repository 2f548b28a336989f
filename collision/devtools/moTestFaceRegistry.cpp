/*
 * Keeps faces in a list because its iterators stay valid while other entries come and go, which
 * lets each face remove itself.
 */
#include "collision/devtools/moTestFaceRegistry.h"

moTestFaceRegistry& moTestFaceRegistry::instance()
{
    static moTestFaceRegistry registry;
    return registry;
}

moTestFaceRegistry::Entries::iterator moTestFaceRegistry::add(moTestFace* face)
{
    return m_entries.insert(m_entries.end(), moTestFaceEntry{face, {}, 0.0});
}
