/*
 * Holds the fast splitter search to a plain reference: both get the same polygons and planes, and
 * their answers have to match exactly. mixedSet builds a polygon set from a seed, and planesFor
 * derives the test planes from that set. The first test puts each plane to both sides, then lets
 * both look for an edge plane. The second goes one level up, to moBspBuildNode::searchSplitter,
 * and also compares the set and face table left behind. planesFor reads the plane thickness when
 * called, so the thickness must not change between that call and the comparisons.
 */
#include "collision/bsp/moBspSplitterSearch.h"

#include "collision/tests/moBspReferenceSplitter.h"
#include "collision/primitives/moPrecisionGuard.h"
#include "collision/tests/moBspTestTools.h"

#include <cstring>
#include <random>

namespace
{
// Triangles of a bumpy ground, boxes on it, and split pieces: the kinds of
// polygon a node holds below the axis splits.
moBspPolygonSet mixedSet(std::uint32_t seed)
{
    // A fixed seed makes the bumps repeatable, which the second test needs: it calls mixedSet
    // twice with one seed and expects equal sets.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> bump(-0.2f, 0.2f);
    moBspPolygonSet set;
    auto add = [&](const geF3v& a, const geF3v& b, const geF3v& c) {
        set.add(moBspPolygon::fromTriangle(a, b, c, set.count()));
    };
    const int cells = 6;
    // Heights belong to grid corners, 7 x 7 of them, so neighbouring triangles share their corners
    // exactly. at(1, 2) reads height[1 * 7 + 2] and gives the point (2, height[9], 4).
    std::vector<float> height((cells + 1) * (cells + 1));
    for (float& h : height)
        h = bump(random);
    auto at = [&](int i, int k) { return geF3v(i * 2.0f, height[i * (cells + 1) + k], k * 2.0f); };
    for (int i = 0; i < cells; ++i)
    {
        for (int k = 0; k < cells; ++k)
        {
            add(at(i, k), at(i + 1, k + 1), at(i + 1, k));
            add(at(i, k), at(i, k + 1), at(i + 1, k + 1));
        }
    }
    // A box on the ground, faces outward, with round coordinates.
    const float x0 = 4, x1 = 8, y0 = -1, y1 = 2, z0 = 6, z1 = 7;
    // Cuts the quad along a to c, so the corners have to come in loop order. The calls below make
    // five sides and leave out the bottom. As y0 is -1 and the bumps stay within 0.2, the walls
    // pass through the ground.
    auto quad = [&](geF3v a, geF3v b, geF3v c, geF3v d) {
        add(a, b, c);
        add(a, c, d);
    };
    quad({x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}, {x0, y0, z0});
    quad({x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}, {x1, y0, z1});
    quad({x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, {x0, y1, z0});
    quad({x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}, {x0, y0, z1});
    quad({x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}, {x1, y0, z0});
    // Pieces of a split, with more than three corners.
    moBspPolygonSet behind, inFront;
    // The slanted plane 0.6x + 0.8z = 9 crosses the ground, which spans 0 to 12 on both axes. A
    // triangle with one corner cut off leaves a triangle and a four-cornered piece, and the filter
    // below takes the latter. Triangles that were not cut are filtered out too.
    set.partition(moBspTest::plane(0.6f, 0.0f, 0.8f, -9.0f, moBspPlane::kNoFace), behind, inFront);
    for (moBspPolygonSet* half : {&behind, &inFront})
    {
        for (auto& piece : half->polygons)
        {
            if (piece->outline.size() > 3)
                set.polygons.push_back(std::move(piece));
        }
    }
    return set;
}

// Face planes, edge planes and planes a thickness off box corners and
// polygon corners, where the grouping's bounds are tightest.
std::vector<moBspPlane> planesFor(const moBspPolygonSet& set, std::uint32_t seed)
{
    const float t = moPlaneThickness::get();
    std::vector<moBspPlane> planes;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (const auto& polygon : set.polygons)
    {
        planes.push_back(polygon->plane);
        const geF3v& corner = polygon->outline.front();
        // The plane is shifted so that the corner's signed distance equals the offset. 0.99 t lies
        // just within the thickness and 1.01 t just beyond, so a slightly wrong bound in the
        // search flips a verdict.
        for (const float offset : {0.0f, t, -t, 0.99f * t, 1.01f * t})
        {
            geF3v n(unit(random), unit(random), unit(random));
            n = n / std::sqrt(n.lengthSquared());
            planes.push_back(moBspTest::plane(n.x, n.y, n.z, -dot(n, corner) + offset, moBspPlane::kNoFace));
        }
        for (const float offset : {t, -t})
            planes.push_back(moBspTest::plane(1, 0, 0, -corner.x + offset, moBspPlane::kNoFace));
        // Tilted from the polygon's own plane by about the angle at which a
        // straddling polygon stops ruling a plane out.
        const geF3v& n = polygon->plane.normal;
        // The helper axis must not be near parallel to the normal. For level ground the normal is
        // close to (0, 1, 0), its cross product with the y axis would be almost zero, and the
        // division below would blow up.
        geF3v across = cross(n, std::fabs(n.y) < 0.9f ? geF3v(0, 1, 0) : geF3v(1, 0, 0));
        across = across / std::sqrt(across.lengthSquared());
        geF3v centre;
        for (const geF3v& p : polygon->outline)
            centre += p;
        centre = centre / static_cast<float>(polygon->outline.size());
        // n and across are perpendicular unit vectors, so the tilted normal has unit length and
        // its dot product with n is the cosine. The three values sit just below, at and just above
        // 0.99, about 8 degrees. The plane passes through the mean of the corners, so the polygon
        // lies on both sides of it.
        for (const double cosine : {0.98999, 0.99, 0.99001})
        {
            const double sine = std::sqrt(1.0 - cosine * cosine);
            const geF3v tilted = n * static_cast<float>(cosine) + across * static_cast<float>(sine);
            planes.push_back(moBspTest::plane(tilted.x, tilted.y, tilted.z, -dot(tilted, centre), moBspPlane::kNoFace));
        }
    }
    return planes;
}
} // namespace

TEST(moBspSplitterSearchTest, VerdictsAgreeWithThePlainScan)
{
    moBspTest::StateGuard state;
    const moPrecisionGuard guard;
    for (const std::uint32_t seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE(seed);
        const moBspPolygonSet set = mixedSet(seed);
        const moBspSplitterSearch search(set);
        const std::vector<moBspPlane> planes = planesFor(set, seed);
        int candidates = 0, accepted = 0;
        for (std::size_t p = 0; p < planes.size(); ++p)
        {
            // planesFor makes 11 planes per polygon, so p tells which one failed: p = 24 is
            // polygon 2 and its plane 2, the random one at offset t.
            SCOPED_TRACE(p);
            const moBspPlane& plane = planes[p];
            // The remainder keeps own a valid polygon index and lets it run through the whole set
            // as p grows.
            const std::int32_t own = static_cast<std::int32_t>(p % static_cast<std::size_t>(set.count()));
            for (const std::int32_t skip : {-1, own})
            {
                const bool expected = moBspReferenceSplitter::isCandidatePlane(set, plane, skip);
                ASSERT_EQ(search.isCandidatePlane(plane, skip), expected);
                candidates += expected;
            }
            for (const bool strict : {true, false})
            {
                const bool expected = moBspReferenceSplitter::isEdgePlaneAcceptable(set, plane, own, strict);
                ASSERT_EQ(search.isEdgePlaneAcceptable(plane, own, strict), expected);
                accepted += expected;
            }
            std::int32_t behind = 0, inFront = 0, expectedBehind = 0, expectedInFront = 0;
            set.countSides(plane, expectedBehind, expectedInFront);
            search.countSides(plane, behind, inFront);
            ASSERT_EQ(behind, expectedBehind);
            ASSERT_EQ(inFront, expectedInFront);
        }
        // Agreement alone would prove little if both sides refused nearly everything, so a minimum
        // must pass. A plane that passes with both skip values counts twice.
        EXPECT_GT(candidates, 50) << "planes that pass";
        EXPECT_GT(accepted, 20) << "edge planes that pass";

        for (const bool strict : {true, false})
        {
            const std::unique_ptr<moBspPlane> expected = moBspReferenceSplitter::findEdgePlane(set, strict);
            const std::unique_ptr<moBspPlane> found = search.findEdgePlane(strict);
            // Both may find nothing, but only together. Past this line a found plane means the
            // expected one exists too, and the byte comparison can read both. Comparing bytes also
            // tells 0.0 from -0.0.
            ASSERT_EQ(found != nullptr, expected != nullptr);
            if (found)
                EXPECT_EQ(std::memcmp(found.get(), expected.get(), sizeof(moBspPlane)), 0);
        }
    }
}

TEST(moBspSplitterSearchTest, TheChosenPlaneAndTheSetLeftAreTheReferences)
{
    moBspTest::StateGuard state;
    const moPrecisionGuard guard;
    for (const std::uint32_t seed : {4u, 5u})
    {
        SCOPED_TRACE(seed);
        // Each side gets its own set and face table, because what the calls leave in them is
        // compared as well.
        moBspPolygonSet expectedSet = mixedSet(seed);
        moBspPolygonSet set = mixedSet(seed);
        moBspFaceTable expectedFaces(static_cast<std::size_t>(set.count()));
        moBspFaceTable faces = expectedFaces;
        const std::unique_ptr<moBspPlane> expected = moBspReferenceSplitter::choose(expectedSet, expectedFaces);
        const std::unique_ptr<moBspPlane> chosen = moBspBuildNode::searchSplitter(set, faces);
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(std::memcmp(chosen.get(), expected.get(), sizeof(moBspPlane)), 0);
        EXPECT_EQ(faces, expectedFaces);
        // Has to hold before the loop, which uses one index for both sets. The order of the
        // polygons therefore counts, not only which ones are left.
        ASSERT_EQ(set.count(), expectedSet.count());
        for (std::int32_t i = 0; i < set.count(); ++i)
            EXPECT_EQ(set.polygons[i]->plane.faceId, expectedSet.polygons[i]->plane.faceId);
    }
}
