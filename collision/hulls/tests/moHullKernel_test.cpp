// Hull construction from point clouds: the counts of the made elements,
// outward triangles, merged near points, and rings that cannot be closed.

#include "collision/hulls/moConvexHull.h"
#include "collision/hulls/moHullKernel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The thickness is set without a kernel object, so it outlives every kernel. Resetting it on both
// sides keeps a test from inheriting a changed value or leaving one behind.
class HullKernelTest : public testing::Test
{
protected:
    void SetUp() override { moHullKernel::setThickness(moHullKernel::kInitialThickness); }
    void TearDown() override { moHullKernel::setThickness(moHullKernel::kInitialThickness); }
};

// Wraps the points in one set without triangles, in a list of one entry. Nothing is transformed
// here, so a caller that needs placed points must run transformAll itself.
std::shared_ptr<moSharedList> listOf(const std::vector<geF3v>& points)
{
    auto set = std::make_shared<moPointSet>(static_cast<std::int32_t>(points.size()), 0);
    for (std::size_t i = 0; i < points.size(); ++i)
        set->setPoint(static_cast<std::int32_t>(i), points[i]);
    auto list = std::make_shared<moSharedList>();
    list->pushBack(set);
    return list;
}

// The order is z fastest and x slowest: corner 0 is low, corner 1 differs from it in z alone,
// corner 7 is high.
std::vector<geF3v> boxCorners(const geF3v& low, const geF3v& high)
{
    std::vector<geF3v> corners;
    for (float x : {low.x, high.x})
        for (float y : {low.y, high.y})
            for (float z : {low.z, high.z})
                corners.push_back({x, y, z});
    return corners;
}

// The expected counts for one cloud. A face with n vertices gives n - 2 triangles, so the six
// squares of a box give 6 * 2 = 12.
struct CountCase
{
    const char* what;
    std::vector<geF3v> points;
    int faces, edges, vertices, triangles;
};

TEST_F(HullKernelTest, PointCloudsGiveTheirPolyhedra)
{
    // With s near 0.577 each corner lies at distance 1 from the origin.
    const float s = 1.0f / std::sqrt(3.0f);
    std::vector<geF3v> tetrahedron = {{s, s, s}, {s, -s, -s}, {-s, s, -s}, {-s, -s, s}};
    std::vector<geF3v> nearTwin = tetrahedron;
    nearTwin.push_back(tetrahedron[2] + geF3v(0.0001f, 0.0f, 0.0f));
    std::vector<geF3v> boxWithInner = boxCorners({-1, -2, -3}, {4, 5, 6});
    boxWithInner.push_back({0.5f, 0.5f, 0.5f});
    // The solid cases satisfy faces - edges + vertices = 2: 6 - 12 + 8 for the box and 4 - 6 + 4
    // for the tetrahedron.
    const std::vector<CountCase> cases = {
        {"box corners", boxCorners({-1, -2, -3}, {4, 5, 6}), 6, 12, 8, 12},
        {"box with a point inside", boxWithInner, 6, 12, 8, 12},
        {"regular tetrahedron", tetrahedron, 4, 6, 4, 4},
        {"a point closer than the thickness counts once", nearTwin, 4, 6, 4, 4},
        {"collinear points span no plane", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0, 0, 0, 0},
    };
    for (const CountCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto list = listOf(c.points);
        // Kept as an address to compare only. The build puts a new set into the list, so this
        // pointer must not be read afterwards.
        const moPointSet* input = list->front().get();
        moHullKernel kernel;
        kernel.build(*list);
        const moHullKernel::Result& result = kernel.result();
        EXPECT_EQ(static_cast<int>(result.faces.size()), c.faces);
        EXPECT_EQ(static_cast<int>(result.edges.size()), c.edges);
        EXPECT_EQ(static_cast<int>(result.vertices.size()), c.vertices);
        ASSERT_EQ(list->count(), 1);
        const moPointSet& output = *list->front();
        EXPECT_NE(&output, input);
        EXPECT_EQ(output.pointCount(), c.vertices);
        ASSERT_EQ(output.triangleCount(), c.triangles);

        // The mean of the corners lies inside a solid hull, so a triangle wound anticlockwise as
        // seen from outside has a normal pointing away from it. With no points the loops do not
        // run, and nothing is divided by zero.
        geF3v mean;
        for (std::int32_t i = 0; i < output.pointCount(); ++i)
            mean += output.localPoint(i) / static_cast<float>(output.pointCount());
        for (std::int32_t t = 0; t < output.triangleCount(); ++t)
        {
            const geI3v& tri = output.triangle(t);
            const geF3v& a = output.localPoint(tri.i);
            const geF3v outward = cross(output.localPoint(tri.j) - a, output.localPoint(tri.k) - a);
            EXPECT_GT(dot(outward, a - mean), 0.0f) << "triangle " << t;
        }
        for (const auto& edge : result.edges)
            EXPECT_TRUE(edge->face1 && edge->face2);
        for (const auto& face : result.faces)
        {
            // A closed ring has as many edges as vertices.
            EXPECT_EQ(face->edges.size(), face->vertices.size());
            EXPECT_EQ(face->planeVertices.size(), 3u);
            EXPECT_GT(face->area, 0.0f);
        }
    }
}

TEST_F(HullKernelTest, TheMadeElementsFormAValidConvexHull)
{
    auto list = listOf(boxCorners({0, 0, 0}, {2, 1, 3}));
    moHullKernel kernel;
    kernel.build(*list);
    moConvexHull hull;
    // Moving hands over the pointers and leaves the elements where they are, so the links between
    // vertices, edges and faces stay valid inside the hull.
    for (auto& v : kernel.result().vertices)
        hull.addVertex(std::move(v));
    for (auto& e : kernel.result().edges)
        hull.addEdge(std::move(e));
    for (auto& f : kernel.result().faces)
        hull.addFace(std::move(f));
    auto centre = listOf({{1.0f, 0.5f, 1.5f}});
    // The centre list does not come from the kernel, so its world points are filled here with the
    // identity pose.
    centre->transformAll(geF33m::identity, geF3v::zero);
    hull.setVertexPositions(list);
    hull.setCentreList(centre);
    hull.saveTopology();
    hull.refresh();
    // The kernel lets go before the checks, so the hull has to stand on the elements it took over.
    kernel.release();
    EXPECT_TRUE(hull.isValid());
    EXPECT_TRUE(hull.isConvex());
    float area = 0.0f;
    for (int f = 0; f < hull.faceCount(); ++f)
    {
        const moHullFace& face = *hull.face(f);
        area += face.area;
        EXPECT_GT(dot(face.normal, *face.vertices[0]->position - hull.centre()), 0.0f) << "face " << f;
    }
    // The box measures 2 by 1 by 3, so its pairs of sides have areas 2, 3 and 6 and the total is
    // 22.
    EXPECT_NEAR(area, 2.0f * (2.0f + 3.0f + 6.0f), 1e-4f);
}

// A square face whose edges 0-3 form a ring, plus edge 4 that touches
// none of them; an open chain of three edges whose closing ring pair has no
// edge; a face of one edge.
TEST_F(HullKernelTest, UnchainableFacesAndUnmatchedRingPairsEnd)
{
    // The records are filled by hand instead of by build(), because a point cloud would not yield
    // such broken faces. Edge i joins vertices i and i + 1, except that edge 3 closes the square
    // back to vertex 0.
    moHullKernel kernel;
    auto& vertices = kernel.vertexRecords();
    for (const geF3v& p : {geF3v(0, 0, 0), geF3v(1, 0, 0), geF3v(1, 1, 0), geF3v(0, 1, 0), geF3v(5, 5, 5), geF3v(6, 5, 5)})
        vertices.push_back({p, static_cast<int>(vertices.size())});
    auto& edges = kernel.edgeRecords();
    for (const auto& ends : std::vector<std::vector<int>>{{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}})
    {
        moHullKernel::EdgeRecord edge;
        edge.vertices = ends;
        edge.index = static_cast<int>(edges.size());
        edges.push_back(edge);
    }
    moHullKernel::FaceRecord broken;
    broken.index = 0;
    broken.edges = {0, 4, 1, 2, 3};
    moHullKernel::FaceRecord open;
    open.index = 1;
    open.edges = {0, 1, 2};
    moHullKernel::FaceRecord lone;
    lone.index = 2;
    lone.edges = {4};
    kernel.faceRecords() = {broken, open, lone};

    // The order matters: the triangles and the linked elements are both made from the rings that
    // orderFaces() leaves.
    kernel.orderFaces();
    kernel.makePointSet();
    kernel.makeElements();

    const auto& faces = kernel.faceRecords();
    // Edge k of the ordered ring joins vertices k and k + 1: edge 3 joins 0 and 3, edge 2 joins 3
    // and 2, and so on round to edge 0.
    EXPECT_EQ(faces[0].edges, (std::vector<int>{3, 2, 1, 0})) << "the ring is chained, the stray edge dropped";
    EXPECT_EQ(faces[0].vertices, (std::vector<int>{0, 3, 2, 1}));
    // The chain gives one vertex for each edge, so its far end, vertex 0, is not in the ring.
    EXPECT_EQ(faces[1].vertices, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(faces[2].vertices, (std::vector<int>{4, 5}));

    const moHullKernel::Result& result = kernel.result();
    ASSERT_EQ(result.faces.size(), 3u);
    EXPECT_EQ(result.faces[0]->edges.size(), 4u);
    // The pair (1, 3) has no edge: only (3, 2) and (2, 1) are linked.
    ASSERT_EQ(result.faces[1]->edges.size(), 2u);
    EXPECT_EQ(result.faces[1]->edges[0], result.edges[2].get());
    EXPECT_EQ(result.faces[1]->edges[1], result.edges[1].get());
    // The square gives two triangles, the ring of three gives one, and the lone edge with its two
    // vertices gives none.
    EXPECT_EQ(kernel.pointSet()->triangleCount(), 2 + 1);
}
} // namespace
