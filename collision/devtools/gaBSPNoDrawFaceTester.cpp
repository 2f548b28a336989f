/*
 * Reads the exported no-draw triangles, tests each against the loaded track model and keeps those
 * that hit, with their solid area and depth. Corners, areas and depths are parallel lists: entry f
 * of the areas belongs to corners 3f to 3f + 2, so whatever moves one must move the others. After
 * the sort, m_currentFace picks the entry that the log, the camera and the drawing share. The
 * analysis needs the model entity from setUp, and the camera and drawing need at least one bad
 * face.
 */
#include "collision/devtools/gaBSPNoDrawFaceTester.h"

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/services/enKeyboard.h"
#include "core/text/enLog.h"
#include "framework/debug/enDebugPrimitives.h"

#include <utility>

namespace
{
constexpr const char* kKeyList[] = {
    "keys are:\n",
    "a - cam zoom out\n",
    "s - cam zoom in\n",
    "q - rotate cam\n",
    "w - rotate cam\n",
    "z - increment intersecting face\n",
    "x - decrement intersecting face\n",
    "m - increment vertex lookat\n",
    "n - decrement vertex lookat\n",
};

constexpr const char* kCornerCountPath = "BSP/NoDrawVertSize";
constexpr const char* kCornerPathFormat = "BSP/NoDrawVert%d";

constexpr geF4v kFaceColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr geF4v kEdgeColour{0.0f, 0.0f, 1.0f, 1.0f};
constexpr geF4v kCornerColour{0.0f, 1.0f, 0.0f, 1.0f};
}

gaBSPNoDrawFaceTester::gaBSPNoDrawFaceTester() : gaBSPTester(kClassName, true)
{
}

std::unique_ptr<enAI> gaBSPNoDrawFaceTester::create() const
{
    return std::make_unique<gaBSPNoDrawFaceTester>();
}

std::span<const char* const> gaBSPNoDrawFaceTester::keyList() const
{
    return kKeyList;
}

// Expects three consecutive corners. Both results are cleared before the query, so no value from
// an earlier face is carried in.
bool gaBSPNoDrawFaceTester::testFace(const geF3v* corners, float& area, float& depth) const
{
    area = 0.0f;
    depth = 0.0f;
    return enCollisionServices::instance().getRegistry().testTriangle(
        corners[0], corners[1], corners[2], area, depth, m_modelEntity);
}

void gaBSPNoDrawFaceTester::analyse()
{
    // Only whole faces: a count that is not a multiple of three leaves its
    // last corners out.
    const std::vector<geF3v> read =
        readTriangles(kCornerPathFormat, enBroker::instance().getInt(enName(kCornerCountPath)));
    for (std::int32_t face = 0; face < static_cast<std::int32_t>(read.size() / 3); ++face)
    {
        // Points into the local list, not into m_corners, so the insert below can reallocate
        // m_corners without spoiling it.
        const geF3v* corners = &read[3 * static_cast<std::size_t>(face)];
        float area = 0.0f;
        float depth = 0.0f;
        if (!testFace(corners, area, depth))
            continue;
        // This number is the face's place in the export. Later messages number the bad faces after
        // sorting, so the same face usually appears there under another number.
        logPrintf("No draw face %d penetrates bsp :\n", face);
        for (int i = 0; i < 3; ++i)
            logPrintf("Vertex %d : %f %f %f \n", i, static_cast<double>(corners[i].x),
                static_cast<double>(corners[i].y), static_cast<double>(corners[i].z));
        m_corners.insert(m_corners.end(), corners, corners + 3);
        m_areas.push_back(area);
        m_depths.push_back(depth);
    }
    sortByArea();
    // Tests the sorted faces once more as a check: each was kept because it hit, so a miss now is
    // logged. The face stays in the list either way.
    for (std::int32_t face = 0; face < faceCount(); ++face)
    {
        float area = 0.0f;
        float depth = 0.0f;
        if (!testFace(&m_corners[3 * static_cast<std::size_t>(face)], area, depth))
            logPrintf("Fault with triangle %d \n", face);
    }
    logPrintf("Finished pushing no draw faces through bsp \n");
    logPrintf("There are %d bad faces \n", faceCount());
}

// Largest area first; of equal areas the earlier face stays first.
void gaBSPNoDrawFaceTester::sortByArea()
{
    // A selection sort that brings the largest remaining area to each position in turn: 1, 4, 2
    // becomes 4, 1, 2 and then 4, 2, 1. It takes quadratic time but needs no separate index list
    // to keep the three lists in step.
    for (std::size_t position = 0; position < m_areas.size(); ++position)
    {
        std::size_t largest = position;
        for (std::size_t i = position + 1; i < m_areas.size(); ++i)
            if (m_areas[i] > m_areas[largest])
                largest = i;
        if (largest == position)
            continue;
        std::swap(m_areas[position], m_areas[largest]);
        std::swap(m_depths[position], m_depths[largest]);
        // Corners move in threes: swapping faces 0 and 2 exchanges corners 0, 1, 2 with 6, 7, 8.
        for (std::size_t k = 0; k < 3; ++k)
            std::swap(m_corners[3 * position + k], m_corners[3 * largest + k]);
    }
}

bool gaBSPNoDrawFaceTester::readSelectionKeys(enKeyboard& keyboard)
{
    // With no faces there is nothing to look at, and nothing is said.
    if (!stepSelection(keyboard, 'z', 'x', faceCount(), m_currentFace))
        return false;
    const std::size_t face = static_cast<std::size_t>(m_currentFace);
    logPrintf("You are looking at face %d \n", m_currentFace);
    logPrintf("Intersection surface area : %f \n", static_cast<double>(m_areas[face]));
    logPrintf("Intersection depth : %f \n", static_cast<double>(m_depths[face]));
    logPrintf("\n");
    return true;
}

// Indexes without a check: update calls this only while there are bad faces, and stepSelection
// keeps m_currentFace below their count. The same holds for draw.
void gaBSPNoDrawFaceTester::aimCamera()
{
    const std::size_t first = 3 * static_cast<std::size_t>(m_currentFace);
    orbitFace(m_corners[first], m_corners[first + 1], m_corners[first + 2]);
}

void gaBSPNoDrawFaceTester::draw() const
{
    const geF3v* c = &m_corners[3 * static_cast<std::size_t>(m_currentFace)];
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    primitives.addTriangle3d(c[0], c[1], c[2], kFaceColour, nullptr);
    primitives.addLine3d(c[0], c[1], kEdgeColour, nullptr);
    primitives.addLine3d(c[1], c[2], kEdgeColour, nullptr);
    primitives.addLine3d(c[2], c[0], kEdgeColour, nullptr);
    for (int i = 0; i < 3; ++i)
        primitives.addPoint3d(c[i], kCornerColour, nullptr);
}
