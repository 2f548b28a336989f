/*
 * Stores a model's collision shapes as a sphere, a box hull and a hull, in that order, with the
 * pointers between vertices, edges and faces replaced by index numbers. Reading rebuilds a hull in
 * the order its parts depend on each other: points, vertices, edges, faces, and only then the
 * links from edges to faces and from faces to edges. Index lists go through putRing and
 * readNumbers, which checks each number against the size of the list it points into. A fault gives
 * null, which read passes on.
 */
#include "resources/caches/moHullStream.h"

#include "collision/hulls/moCollisionHulls.h"
#include "collision/hulls/moConvexHull.h"
#include "collision/hulls/moHullEdge.h"
#include "collision/hulls/moHullFace.h"
#include "collision/hulls/moHullSphere.h"
#include "collision/hulls/moHullVertex.h"
#include "collision/primitives/moPointSet.h"
#include "collision/primitives/moSharedList.h"

#include <vector>

namespace
{
constexpr std::size_t kPointBytes = 12;
constexpr std::size_t kTriangleBytes = 12;
constexpr std::size_t kIntBytes = 4;
constexpr std::size_t kEdgeBytes = 8;

// The layout readNumbers expects: a triangle's ring 0, 1, 2 is written as 3, 0, 1, 2, which is 16
// bytes.
void putRing(const std::vector<std::int32_t>& numbers, enByteSink& out)
{
    out.put(static_cast<std::int32_t>(numbers.size()));
    for (const std::int32_t n : numbers)
        out.put(n);
}

// A count of numbers followed by them, each below limit; empty on a fault.
bool readNumbers(enByteReader& in, std::int32_t limit, std::vector<std::int32_t>& numbers)
{
    const std::int32_t count = in.i32();
    if (!in.canHold(count, kIntBytes))
        return false;
    // Sized only after the bytes are known to be there, so a false count cannot cause a large
    // allocation. Earlier contents are replaced, which lets callers reuse one vector.
    numbers.resize(static_cast<std::size_t>(count));
    for (std::int32_t& n : numbers)
    {
        n = in.i32();
        // With a limit of 0 an empty list still passes, but any number is refused.
        if (n < 0 || n >= limit)
            return false;
    }
    return in.ok();
}
} // namespace

// A null set becomes two zero counts, so the reader always finds a point set here. Points are
// written in local coordinates.
void moHullStream::writePointSet(const moPointSet* set, enByteSink& out)
{
    const std::int32_t points = set ? set->pointCount() : 0;
    const std::int32_t triangles = set ? set->triangleCount() : 0;
    out.put(points);
    out.put(triangles);
    for (std::int32_t i = 0; i < points; ++i)
    {
        const geF3v& p = set->localPoint(i);
        out.put(p.x);
        out.put(p.y);
        out.put(p.z);
    }
    for (std::int32_t i = 0; i < triangles; ++i)
    {
        const geI3v& t = set->triangle(i);
        out.put(t.i);
        out.put(t.j);
        out.put(t.k);
    }
}

void moHullStream::writeSphere(const moHullSphere* sphere, enByteSink& out)
{
    const moPointSet* centre = sphere && sphere->centreList ? sphere->centreList->front().get() : nullptr;
    writePointSet(centre, out);
    out.put(sphere ? sphere->radius : 0.0f);
}

void moHullStream::writeHull(const moConvexHull* hull, enByteSink& out)
{
    // A missing hull is written as an empty one, so the section stays readable.
    const auto frontOf = [](const std::shared_ptr<moSharedList>& list) {
        // Only the first set of a shared list is stored; readHull builds lists of one set to
        // match.
        return list ? list->front().get() : nullptr;
    };
    writePointSet(hull ? frontOf(hull->vertexPositions()) : nullptr, out);
    writePointSet(hull ? frontOf(hull->centreList()) : nullptr, out);
    const int vertices = hull ? hull->vertexCount() : 0;
    const int edges = hull ? hull->edgeCount() : 0;
    const int faces = hull ? hull->faceCount() : 0;
    out.put(static_cast<std::int32_t>(vertices));
    // readHull accepts only 0, 1, 2 and so on here, so the hull's vertices must stand in the order
    // of their points.
    for (int v = 0; v < vertices; ++v)
        out.put(hull->vertex(v)->index);
    out.put(static_cast<std::int32_t>(edges));
    for (int e = 0; e < edges; ++e)
    {
        out.put(static_cast<std::int32_t>(hull->indexOfVertex(hull->edge(e)->a)));
        out.put(static_cast<std::int32_t>(hull->indexOfVertex(hull->edge(e)->b)));
    }
    out.put(static_cast<std::int32_t>(faces));
    for (int f = 0; f < faces; ++f)
    {
        // Each face gives two rings, its vertices and then its plane vertices. Both are written
        // even when empty, since the reader expects two counts per face.
        std::vector<std::int32_t> ring;
        for (const moHullVertex* vertex : hull->face(f)->vertices)
            ring.push_back(hull->indexOfVertex(vertex));
        putRing(ring, out);
        ring.clear();
        for (const moHullVertex* vertex : hull->face(f)->planeVertices)
            ring.push_back(hull->indexOfVertex(vertex));
        putRing(ring, out);
    }
    // The edges' faces come in a second pass, after all faces, because the reader can only turn a
    // number into a face that already exists.
    for (int e = 0; e < edges; ++e)
    {
        out.put(static_cast<std::int32_t>(hull->indexOfFace(hull->edge(e)->face1)));
        out.put(static_cast<std::int32_t>(hull->indexOfFace(hull->edge(e)->face2)));
    }
    for (int f = 0; f < faces; ++f)
    {
        std::vector<std::int32_t> ring;
        for (const moHullEdge* edge : hull->face(f)->edges)
            ring.push_back(hull->indexOfEdge(edge));
        putRing(ring, out);
    }
    for (int f = 0; f < faces; ++f)
        out.put(hull->face(f)->area);
}

void moHullStream::write(const moCollisionHulls& hulls, enByteSink& out)
{
    // The parts carry no tags: their order alone tells the reader which is which, so it must match
    // read.
    writeSphere(hulls.sphere.get(), out);
    writeHull(hulls.boxHull.get(), out);
    writeHull(hulls.hull.get(), out);
}

std::shared_ptr<moPointSet> moHullStream::readPointSet(enByteReader& in)
{
    const std::int32_t points = in.i32();
    const std::int32_t triangles = in.i32();
    // Each count may fit alone while both together do not: with 24 bytes left, 2 points and 2
    // triangles pass the first two tests but need 12 ints, or 48 bytes. The sum is made in 64 bits
    // so that it cannot overflow.
    if (!in.canHold(points, kPointBytes) || !in.canHold(triangles, kTriangleBytes) ||
        !in.canHold(std::int64_t{points} * 3 + std::int64_t{triangles} * 3, kIntBytes))
        return nullptr;
    auto set = std::make_shared<moPointSet>(points, triangles);
    for (std::int32_t i = 0; i < points; ++i)
    {
        const float x = in.f32();
        const float y = in.f32();
        const float z = in.f32();
        set->setPoint(i, {x, y, z});
    }
    for (std::int32_t i = 0; i < triangles; ++i)
    {
        const std::int32_t a = in.i32();
        const std::int32_t b = in.i32();
        const std::int32_t c = in.i32();
        set->setTriangle(i, {a, b, c});
    }
    return in.ok() ? set : nullptr;
}

std::unique_ptr<moHullSphere> moHullStream::readSphere(enByteReader& in)
{
    std::shared_ptr<moPointSet> centre = readPointSet(in);
    if (!centre)
        return nullptr;
    auto sphere = std::make_unique<moHullSphere>();
    sphere->centreList = std::make_shared<moSharedList>();
    sphere->centreList->pushBack(std::move(centre));
    sphere->radius = in.f32();
    // The move is needed because the conditional would otherwise copy the unique_ptr, which does
    // not compile.
    return in.ok() ? std::move(sphere) : nullptr;
}

std::unique_ptr<moConvexHull> moHullStream::readHull(enByteReader& in)
{
    std::shared_ptr<moPointSet> positions = readPointSet(in);
    // The centre is read only after good positions, so the one test below covers both sets.
    std::shared_ptr<moPointSet> centre = positions ? readPointSet(in) : nullptr;
    if (!centre)
        return nullptr;
    auto hull = std::make_unique<moConvexHull>();
    // Taken before the move below, which leaves positions empty; the set itself lives on in the
    // hull's list.
    moPointSet& points = *positions;
    auto positionList = std::make_shared<moSharedList>();
    positionList->pushBack(std::move(positions));
    auto centreList = std::make_shared<moSharedList>();
    centreList->pushBack(std::move(centre));
    hull->setVertexPositions(positionList);
    hull->setCentreList(centreList);

    std::vector<std::int32_t> numbers;
    // The limit allows fewer vertices than points but not more: with 8 points, 0 to 5 passes,
    // while a ninth number has no valid value left.
    if (!readNumbers(in, points.pointCount(), numbers))
        return nullptr;
    // Vertex i stands on point i, as the writer stores every hull: vertices
    // sharing a point leave others without one in a copy of the hull.
    for (std::size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] != static_cast<std::int32_t>(i))
            return nullptr;
    // Numbers now equal positions in the hull, so the edges and rings below can look vertices up
    // directly by number.
    for (const std::int32_t point : numbers)
    {
        auto vertex = std::make_unique<moHullVertex>(&points.worldPoint(point));
        vertex->index = point;
        vertex->dirty = 1;
        hull->addVertex(std::move(vertex));
    }
    const std::int32_t vertices = hull->vertexCount();
    const std::int32_t edges = in.i32();
    if (!in.canHold(edges, kEdgeBytes))
        return nullptr;
    for (std::int32_t e = 0; e < edges; ++e)
    {
        const std::int32_t a = in.i32();
        const std::int32_t b = in.i32();
        // Checked before the lookups, so that hull->vertex is never asked for a number out of
        // range.
        if (a < 0 || a >= vertices || b < 0 || b >= vertices)
            return nullptr;
        auto edge = std::make_unique<moHullEdge>(hull->vertex(a), hull->vertex(b));
        edge->dirty = 1;
        hull->addEdge(std::move(edge));
    }
    const std::int32_t faces = in.i32();
    // Each face needs at least its two ring counts, 8 bytes, which bounds the number of faces
    // before any is made.
    if (!in.canHold(faces, 2 * kIntBytes))
        return nullptr;
    for (std::int32_t f = 0; f < faces; ++f)
    {
        auto face = std::make_unique<moHullFace>();
        face->dirty = 1;
        face->index = f;
        if (!readNumbers(in, vertices, numbers))
            return nullptr;
        for (const std::int32_t v : numbers)
            face->addVertex(hull->vertex(v));
        if (!readNumbers(in, vertices, numbers))
            return nullptr;
        for (const std::int32_t v : numbers)
            face->addPlaneVertex(hull->vertex(v));
        hull->addFace(std::move(face));
    }
    // Follows the writer's order, face1 then face2 for each edge. With 6 faces, -1 to 5 are
    // accepted.
    for (std::int32_t e = 0; e < edges; ++e)
    {
        // An edge may lack a face (-1) as the writer found it; other numbers must name one.
        for (moHullFace** slot : {&hull->edge(e)->face1, &hull->edge(e)->face2})
        {
            const std::int32_t f = in.i32();
            if (f < -1 || f >= faces)
                return nullptr;
            *slot = f < 0 ? nullptr : hull->face(f);
        }
    }
    // Kept apart from the loop that makes the faces because the stored edge rings come after the
    // edges' face numbers.
    for (std::int32_t f = 0; f < faces; ++f)
    {
        if (!readNumbers(in, edges, numbers))
            return nullptr;
        for (const std::int32_t e : numbers)
            hull->face(f)->addEdge(hull->edge(e));
    }
    for (std::int32_t f = 0; f < faces; ++f)
        hull->face(f)->area = in.f32();
    // The face numbers and areas above were read without a test of their own, so a cut file is
    // caught here, before the topology is saved.
    if (!in.ok())
        return nullptr;
    // Comes last, when every link and area is in place.
    hull->saveTopology();
    return hull;
}

std::unique_ptr<moCollisionHulls> moHullStream::read(enByteReader& in)
{
    // Each part is read only if the one before it succeeded, as a failed read leaves the position
    // in the bytes unknown. Testing the last hull at the end therefore covers all three.
    auto hulls = std::make_unique<moCollisionHulls>();
    hulls->sphere = readSphere(in);
    if (hulls->sphere)
        hulls->boxHull = readHull(in);
    if (hulls->boxHull)
        hulls->hull = readHull(in);
    return hulls->hull ? std::move(hulls) : nullptr;
}
