/*
 * Builds a convex hull by brute force: point triples propose face planes, pairs of kept planes are
 * cut down to edges, edge ends are merged into vertices, and each face's edges are chained into a
 * ring. build runs these steps in that order because each reads the records of the one before,
 * which refer to one another by index. The result is a new point set, which replaces the input in
 * the shared list, and hull elements whose vertices point into that set. One thickness shared by
 * all kernels is the tolerance throughout.
 */
#include "collision/hulls/moHullKernel.h"

#include <algorithm>
#include <cmath>

namespace
{
// Comes into play only when the thickness is set below this value, since findFaces has already
// skipped shorter cross products than the thickness.
constexpr float kShortCross = 1e-6f;

float g_thickness = moHullKernel::kInitialThickness;

// Wide intermediates for the plane and line solutions.
struct Wide
{
    // The product of two float coordinates fits a double exactly, and long double is at least as
    // wide, so little is lost before narrow goes back to float.
    long double x = 0, y = 0, z = 0;
    Wide() = default;
    Wide(const geF3v& v) : x(v.x), y(v.y), z(v.z) {}
    Wide(long double ax, long double ay, long double az) : x(ax), y(ay), z(az) {}
    Wide operator+(const Wide& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Wide operator-(const Wide& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Wide operator*(long double s) const { return {x * s, y * s, z * s}; }
    long double length() const { return std::sqrt(x * x + y * y + z * z); }
    geF3v narrow() const { return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}; }
};

long double dotW(const Wide& a, const Wide& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Wide crossW(const Wide& a, const Wide& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

int sideOf(const moHullKernel::FaceRecord& face, const geF3v& p)
{
    // Here a plane is dot(normal, p) = offset, the opposite sign to moHullFace's distance. With
    // normal (1, 0, 0), offset 2 and a thickness of 0.01, x = 2.005 gives 0, x = 2.5 gives 1 and x
    // = 1 gives -1.
    const long double v = dotW(face.normal, p) - face.offset;
    if (v > g_thickness)
        return 1;
    return v >= -g_thickness ? 0 : -1;
}

float distanceBetween(const geF3v& a, const geF3v& b)
{
    return Wide(a - b).length();
}

int sharedVertex(const moHullKernel::EdgeRecord& first, const moHullKernel::EdgeRecord& second)
{
    // Compares indices, not positions, so it relies on takeVertex having given coinciding edge
    // ends the same index.
    for (int v : first.vertices)
        if (std::find(second.vertices.begin(), second.vertices.end(), v) != second.vertices.end())
            return v;
    return -1;
}
} // namespace

float moHullKernel::thickness()
{
    return g_thickness;
}

void moHullKernel::setThickness(float value)
{
    g_thickness = value;
}

void moHullKernel::build(moSharedList& list)
{
    const std::shared_ptr<moPointSet> input = list.front();
    if (!input)
        return;
    const std::vector<geF3v> points = mergePoints(*input);
    findCentre(points);
    findFaces(points);
    findEdges();
    findVertices();
    orderFaces();
    makePointSet();
    makeElements();
    // The new set goes to the back of the list, not into the input's old place. The local shared
    // pointer keeps the input alive until build returns.
    list.pushBack(m_pointSet);
    list.remove(input.get());
    // findFaces, findEdges and takeVertex append to these lists and take indices from their sizes,
    // so they must be empty when the next build starts.
    m_faces.clear();
    m_edges.clear();
    m_vertices.clear();
}

void moHullKernel::release()
{
    m_faces.clear();
    m_edges.clear();
    m_vertices.clear();
    // The elements go before the point set because their vertices hold pointers to its world
    // points.
    m_result = Result();
    m_pointSet.reset();
}

std::vector<geF3v> moHullKernel::mergePoints(const moPointSet& input) const
{
    const float limit = g_thickness * g_thickness;
    std::vector<geF3v> kept;
    for (std::int32_t i = 0; i < input.pointCount(); ++i)
    {
        const geF3v& p = input.localPoint(i);
        // Compares with kept points only, so the outcome depends on input order. With a thickness
        // of 0.1 and points at 0, 0.08 and 0.16 on a line, the second is dropped and the third
        // stays, being 0.16 from the first.
        const bool near = std::any_of(kept.begin(), kept.end(), [&](const geF3v& k) { return (p - k).lengthSquared() < limit; });
        if (!near)
            kept.push_back(p);
    }
    return kept;
}

void moHullKernel::findCentre(const std::vector<geF3v>& points)
{
    m_centre = geF3v::zero;
    m_radius = 0.0f;
    if (points.empty())
        return;
    geF3v low = points.front();
    geF3v high = points.front();
    for (const geF3v& p : points)
    {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    m_centre = (low + high) * 0.5f;
    float largest = 0.0f;
    for (const geF3v& p : points)
        largest = std::max(largest, distanceBetween(p, m_centre));
    // Twice the largest distance, so that the chords cutLine starts from reach well past every
    // point. A cube of side 2 has a largest distance of about 1.73 and a radius of about 3.46.
    m_radius = 2.0f * largest;
}

void moHullKernel::findFaces(const std::vector<geF3v>& points)
{
    const std::size_t n = points.size();
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = a + 1; b < n; ++b)
            for (std::size_t c = b + 1; c < n; ++c)
            {
                const Wide raw = crossW(Wide(points[a]) - Wide(points[b]), Wide(points[a]) - Wide(points[c]));
                const long double length = raw.length();
                // The length is twice the triangle's area, so this drops triples that are nearly
                // on one line and have no dependable normal.
                if (length < g_thickness)
                    continue;
                FaceRecord face;
                face.normal = length < kShortCross ? geF3v::zero : (raw * (1.0L / length)).narrow();
                if (dot(points[a] - m_centre, face.normal) < 0.0f)
                    face.normal = -face.normal;
                face.offset = static_cast<float>(dotW(face.normal, points[a]));
                // A flat face with more than three points is proposed several times: the four
                // corners of a square make four triples with one plane, and only the first is
                // kept. Without this, findEdges would pair a face with its own duplicates.
                const bool known = std::any_of(m_faces.begin(), m_faces.end(), [&](const FaceRecord& f) {
                    return dot(face.normal, f.normal) > 1.0f - g_thickness && face.offset > f.offset - g_thickness &&
                           face.offset < f.offset + g_thickness;
                });
                if (known)
                    continue;
                // A hull face has no point in front of it; points within the thickness count as on
                // the plane. A plane cutting diagonally through a cube has corners on both sides
                // and is rejected.
                const bool supporting =
                    std::none_of(points.begin(), points.end(), [&](const geF3v& p) { return sideOf(face, p) == 1; });
                if (!supporting)
                    continue;
                face.index = static_cast<int>(m_faces.size());
                m_faces.push_back(face);
            }
}

void moHullKernel::findEdges()
{
    for (std::size_t i = 0; i < m_faces.size(); ++i)
        for (std::size_t j = i + 1; j < m_faces.size(); ++j)
        {
            const float facing = dot(m_faces[i].normal, m_faces[j].normal);
            // Faces pointing in opposite directions, such as the top and bottom of a box, are
            // parallel and share no edge.
            if (facing > -1.0f - g_thickness && facing < -1.0f + g_thickness)
                continue;
            EdgeRecord edge;
            if (!cutLine(m_faces[i], m_faces[j], edge))
                continue;
            // The index is taken only after cutLine succeeds, so it matches the edge's position in
            // m_edges.
            edge.index = static_cast<int>(m_edges.size());
            edge.faces = {static_cast<int>(i), static_cast<int>(j)};
            m_faces[i].edges.push_back(edge.index);
            m_faces[j].edges.push_back(edge.index);
            m_edges.push_back(edge);
        }
}

// Takes the line where the two planes meet, limits it to a chord of the sphere around the centre,
// then lets each face cut off the part in front of it. What remains is the edge; false means
// nothing of useful length was left.
bool moHullKernel::cutLine(const FaceRecord& first, const FaceRecord& second, EdgeRecord& edge) const
{
    const Wide n1(first.normal), n2(second.normal);
    const Wide raw = crossW(n1, n2);
    const long double length = raw.length();
    if (length == 0.0L)
        return false;
    const Wide d = raw * (1.0L / length);
    const long double c1 = first.offset, c2 = second.offset;
    const long double xx = d.x * d.x, yy = d.y * d.y, zz = d.z * d.z;
    // Zero the coordinate along which the line runs most steeply and solve
    // the two plane equations for the other two.
    Wide q;
    if (zz > xx && zz > yy && zz != 0.0L)
    {
        // det equals the z component of raw, and the other two branches divide by its y or x
        // component, apart from sign. Choosing the largest keeps the division accurate. For the
        // planes x = 1 and y = 2, det is 1 and q is (1, 2, 0).
        const long double det = n1.x * n2.y - n1.y * n2.x;
        q = {(c1 * n2.y - c2 * n1.y) / det, (n1.x * c2 - n2.x * c1) / det, 0.0L};
    }
    else if (yy > xx && yy != 0.0L)
    {
        const long double det = n1.x * n2.z - n1.z * n2.x;
        q = {(c1 * n2.z - c2 * n1.z) / det, 0.0L, (n1.x * c2 - n2.x * c1) / det};
    }
    else if (xx != 0.0L)
    {
        const long double det = n1.y * n2.z - n1.z * n2.y;
        q = {0.0L, (c1 * n2.z - c2 * n1.z) / det, (n1.y * c2 - n2.y * c1) / det};
    }
    edge.direction = d.narrow();
    edge.linePoint = q.narrow();

    const Wide fromCentre = q - Wide(m_centre);
    const long double half = dotW(d, fromCentre);
    // Solves for the distances along d at which the line meets the sphere. With radius 5 and q 3
    // from the centre, square to the line, half is 0, disc is 16 and the ends lie 4 either side of
    // q. A line that misses or only touches the sphere gives no edge.
    const long double disc = half * half - (dotW(fromCentre, fromCentre) - static_cast<long double>(m_radius) * m_radius);
    if (disc <= 0.0L)
        return false;
    const long double root = std::sqrt(disc);
    Wide a = q + d * (-half + root);
    Wide b = q + d * (-half - root);

    for (const FaceRecord& face : m_faces)
    {
        const long double along = dotW(face.normal, d);
        // The two faces that define the line contain it, and so must not clip it.
        const bool contains = std::fabs(along) < g_thickness && std::fabs(dotW(face.normal, q) - face.offset) < g_thickness;
        if (contains)
            continue;
        if (std::fabs(along) >= g_thickness)
        {
            // Where the line passes through this face. An end in front of the face is pulled back
            // to this point; if both ends are in front they land on the same point, and the length
            // test below rejects the pair.
            const Wide crossing = q + d * ((face.offset - dotW(face.normal, q)) / along);
            if (sideOf(face, a.narrow()) == 1)
                a = crossing;
            if (sideOf(face, b.narrow()) == 1)
                b = crossing;
        }
        if ((a - b).length() < g_thickness)
            return false;
    }
    edge.a = a.narrow();
    edge.b = b.narrow();
    // A face nearly parallel to the line clips nothing in the loop, so an edge lying wholly in
    // front of one is caught here.
    return std::none_of(m_faces.begin(), m_faces.end(),
                        [&](const FaceRecord& face) { return sideOf(face, edge.a) == 1 && sideOf(face, edge.b) == 1; });
}

void moHullKernel::findVertices()
{
    for (EdgeRecord& edge : m_edges)
    {
        // Edges meeting at a corner compute their ends separately and differ by rounding. Merging
        // them into one index is what lets orderFace find neighbouring edges.
        const int first = takeVertex(edge.a);
        const int second = takeVertex(edge.b);
        edge.vertices = {first, second};
    }
}

int moHullKernel::takeVertex(const geF3v& point)
{
    int nearest = -1;
    float best = 0.0f;
    for (const VertexRecord& vertex : m_vertices)
    {
        const float distance = distanceBetween(vertex.position, point);
        // The nearest vertex within the thickness wins, and it keeps the position it was first
        // given.
        if (distance < g_thickness && (nearest < 0 || distance < best))
        {
            nearest = vertex.index;
            best = distance;
        }
    }
    if (nearest >= 0)
        return nearest;
    m_vertices.push_back({point, static_cast<int>(m_vertices.size())});
    return m_vertices.back().index;
}

void moHullKernel::orderFaces()
{
    for (FaceRecord& face : m_faces)
        orderFace(face);
}

void moHullKernel::orderFace(FaceRecord& face) const
{
    face.vertices.clear();
    if (face.edges.empty())
        return;
    std::vector<int> remaining(face.edges.begin() + 1, face.edges.end());
    std::vector<int> chain{face.edges.front()};
    // An edge that touches no chained edge ends the chain; the rest of the
    // list is dropped rather than searched for ever.
    while (!remaining.empty())
    {
        const EdgeRecord& front = m_edges[static_cast<std::size_t>(chain.front())];
        const auto next = std::find_if(remaining.begin(), remaining.end(), [&](int e) {
            return sharedVertex(front, m_edges[static_cast<std::size_t>(e)]) >= 0;
        });
        if (next == remaining.end())
            break;
        // The chain grows at its front only. Edges 0-1, 1-2, 2-3 and 3-0 in that order end up as
        // 3-0, 2-3, 1-2, 0-1.
        chain.insert(chain.begin(), *next);
        remaining.erase(next);
    }
    face.edges = chain;
    const EdgeRecord& first = m_edges[static_cast<std::size_t>(chain[0])];
    if (chain.size() < 2)
    {
        // A lone edge leaves two vertices, too few for makePointSet to form a triangle.
        face.vertices = first.vertices;
        return;
    }
    // The ring starts at the end of the first edge that the second does not share, followed by the
    // joint of each neighbouring pair. The chain 3-0, 2-3, 1-2, 0-1 gives 0, 3, 2, 1; the last
    // edge's far end is the start again and is not repeated.
    const int joint = sharedVertex(first, m_edges[static_cast<std::size_t>(chain[1])]);
    face.vertices.push_back(first.vertices[0] == joint ? first.vertices[1] : first.vertices[0]);
    for (std::size_t k = 0; k + 1 < chain.size(); ++k)
        face.vertices.push_back(
            sharedVertex(m_edges[static_cast<std::size_t>(chain[k])], m_edges[static_cast<std::size_t>(chain[k + 1])]));
}

void moHullKernel::makePointSet()
{
    std::int32_t triangles = 0;
    for (const FaceRecord& face : m_faces)
        triangles += std::max(0, static_cast<int>(face.vertices.size()) - 2);
    m_pointSet = std::make_shared<moPointSet>(static_cast<std::int32_t>(m_vertices.size()), triangles);
    for (const VertexRecord& vertex : m_vertices)
        m_pointSet->setPoint(vertex.index, vertex.position);
    std::int32_t t = 0;
    for (const FaceRecord& face : m_faces)
    {
        for (std::size_t k = 1; k + 1 < face.vertices.size(); ++k)
        {
            const int r = face.vertices[0], p = face.vertices[k], q = face.vertices[k + 1];
            const geF3v& pr = m_vertices[static_cast<std::size_t>(r)].position;
            const geF3v m = normalised(cross(pr - m_vertices[static_cast<std::size_t>(p)].position,
                                             pr - m_vertices[static_cast<std::size_t>(q)].position));
            m_pointSet->setTriangle(t++, dot(m, pr - m_centre) > 0.0f ? geI3v(r, p, q) : geI3v(q, p, r));
        }
    }
    // Identity placement, done before makeElements takes the addresses of the world points.
    m_pointSet->transform(geF33m::identity, geF3v::zero);
}

void moHullKernel::makeElements()
{
    m_result = Result();
    for (const VertexRecord& record : m_vertices)
    {
        // The vertex refers to the point set's storage, so m_pointSet has to stay alive as long as
        // the result is used. Elements are appended in record order, which lets the record indices
        // address m_result directly.
        auto vertex = std::make_unique<moHullVertex>(&m_pointSet->worldPoint(record.index));
        vertex->index = record.index;
        vertex->dirty = 1;
        m_result.vertices.push_back(std::move(vertex));
    }
    for (const EdgeRecord& record : m_edges)
    {
        // The constructor reads both positions to work out direction and length, so the vertices
        // have to exist first.
        auto edge = std::make_unique<moHullEdge>(m_result.vertices[static_cast<std::size_t>(record.vertices[0])].get(),
                                                 m_result.vertices[static_cast<std::size_t>(record.vertices[1])].get());
        edge->dirty = 1;
        m_result.edges.push_back(std::move(edge));
    }
    for (const FaceRecord& record : m_faces)
    {
        auto face = std::make_unique<moHullFace>();
        face->index = record.index;
        // Planes are not computed here; the flag makes the first updatePlane call do it.
        face->dirty = 1;
        for (int v : record.vertices)
            face->addVertex(m_result.vertices[static_cast<std::size_t>(v)].get());
        // Needs the complete vertex ring, as does the area.
        face->choosePlaneVertices();
        face->computeArea();
        m_result.faces.push_back(std::move(face));
    }
    linkFaces();
}

void moHullKernel::linkFaces()
{
    for (const auto& face : m_result.faces)
    {
        const std::size_t n = face->vertices.size();
        for (std::size_t k = 0; k < n; ++k)
        {
            // Starts with the pair (last, first), so a ring A, B, C gets its edges in the order
            // CA, AB, BC. hasEndpoints accepts either direction, which lets the two faces beside
            // an edge both find it although they may run along it in opposite ways.
            const moHullVertex* from = face->vertices[(k + n - 1) % n];
            const moHullVertex* to = face->vertices[k];
            const auto match = std::find_if(m_result.edges.begin(), m_result.edges.end(),
                                            [&](const auto& edge) { return edge->hasEndpoints(from, to); });
            // A pair without an edge is left out of the ring.
            if (match == m_result.edges.end())
                continue;
            (*match)->addFace(face.get());
            face->addEdge(match->get());
        }
    }
}
