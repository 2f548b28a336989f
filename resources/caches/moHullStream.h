#pragma once
// The hull set of a compiled model as a ".dx" section: the bounding sphere,
// the box hull and the hull, each hull its point sets and its topology by
// vertex, edge and face numbers. Reading checks every number against the
// hull's own vectors, every vertex against its own point and every count
// against the bytes left: a fault gives no hull set.

#include "core/files/enByteReader.h"
#include "resources/caches/enByteSink.h"

#include <memory>

class moConvexHull;
class moHullSphere;
class moPointSet;
struct moCollisionHulls;

class moHullStream
{
public:
    static void write(const moCollisionHulls& hulls, enByteSink& out);
    static std::unique_ptr<moCollisionHulls> read(enByteReader& in);

private:
    static void writeSphere(const moHullSphere* sphere, enByteSink& out);
    static void writeHull(const moConvexHull* hull, enByteSink& out);
    static void writePointSet(const moPointSet* set, enByteSink& out);
    static std::unique_ptr<moHullSphere> readSphere(enByteReader& in);
    static std::unique_ptr<moConvexHull> readHull(enByteReader& in);
    static std::shared_ptr<moPointSet> readPointSet(enByteReader& in);
};
