#pragma once
// Every live test face, in order of construction, with the bounding sphere
// the intersection sweep fills in. One list per process; main thread only.

#include "collision/primitives/moPointTable.h"

#include <list>

class moTestFace;

struct moTestFaceEntry
{
    moTestFace* face = nullptr;
    moPointD centroid;
    double radius = 0.0;
};

class moTestFaceRegistry
{
public:
    using Entries = std::list<moTestFaceEntry>;

    static moTestFaceRegistry& instance();

    Entries::iterator add(moTestFace* face);
    void remove(Entries::iterator entry) { m_entries.erase(entry); }

    Entries& entries() { return m_entries; }
    std::size_t size() const { return m_entries.size(); }

private:
    Entries m_entries;
};
