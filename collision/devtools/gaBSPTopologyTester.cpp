/*
 * Welds the exported polygons into connected groups, drops the larger closed shapes, and lets keys
 * walk the remaining groups, their faces and their boundary loops. The current group, face and
 * loop are plain indices shared by the key handling, the camera and the drawing. Face and loop
 * numbers have meaning only inside the current group, so clampSelection pulls them into range
 * after the keys and before the camera uses them. draw does not clamp and relies on aimCamera
 * having run first. The view of a loop is costly to choose and is therefore remembered.
 */
#include "collision/devtools/gaBSPTopologyTester.h"

#include "collision/hulls/moMeshTopology.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/services/enKeyboard.h"
#include "core/text/enLog.h"
#include "framework/debug/enDebugPrimitives.h"

#include <algorithm>
#include <cmath>

using collisionTopology::moTopologyFace;
using collisionTopology::moTopologyGroup;

namespace
{
constexpr const char* kBSPTopologyTesterKeyList[] = {
    "keys are:\n",
    "a - cam zoon out\n",
    "s - cam zoon in\n",
    "q - rotate cam\n",
    "w - rotate cam\n",
    "z - increment connectivity group\n",
    "x - decrement connectivity group\n",
    "n - increment face in current connectivity group\n",
    "m - decrement face in current connectivity group\n",
    "k - increment edge in current connectivity group\n",
    "l - decrement edge in current connectivity group\n",
    "p - toggle draw all polygons in current connectivity group\n",
    "o - toggle polygons/edges in current connectivity group\n",
};

constexpr float kWeldScale = 0.01f; // of the plane thickness
constexpr std::int32_t kNoAttribute = -1;
constexpr std::size_t kLargestOpenShape = 3; // closed groups of more triangles are left out
constexpr float kMostParallel = 0.99f;       // |cos| of the loop directions the camera may use
constexpr geF3v kBSPTopologyTesterNormalTilt{0.1f, 0.0f, 0.1f};

constexpr geF4v kCurrentColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr geF4v kOtherColour{0.0f, 0.0f, 1.0f, 1.0f};
constexpr geF4v kLoopColour{1.0f, 0.0f, 0.0f, 1.0f};

std::int32_t sizeOf(const auto& list)
{
    return static_cast<std::int32_t>(list.size());
}

// Index 5 in a list of 3 becomes 2. An empty list gives 0, which is no valid index, so callers
// still have to test for empty; it is handled apart because std::clamp needs its upper bound not
// below its lower.
std::int32_t clamped(std::int32_t index, std::int32_t count)
{
    return count <= 0 ? 0 : std::clamp(index, 0, count - 1);
}

}

gaBSPTopologyTester::gaBSPTopologyTester() : gaBSPTester(kClassName, false)
{
}

std::unique_ptr<enAI> gaBSPTopologyTester::create() const
{
    return std::make_unique<gaBSPTopologyTester>();
}

std::span<const char* const> gaBSPTopologyTester::keyList() const
{
    return kBSPTopologyTesterKeyList;
}

void gaBSPTopologyTester::analyse()
{
    // Forgets the remembered loop view, since after a new analysis the same group and loop numbers
    // may name another loop.
    m_loopAim = {};
    const std::vector<geF3v> corners = readBspPolygons();
    {
        collisionTopology::moMeshTopology mesh;
        // The tolerance is a hundredth of the plane thickness now in force: a thickness of 0.5
        // gives 0.005. It is set before any face is added.
        mesh.setTolerance(moPlaneThickness::get() * kWeldScale);
        for (std::size_t i = 0; i + 2 < corners.size(); i += 3)
            mesh.addFace(corners[i], corners[i + 1], corners[i + 2], kNoAttribute);
        mesh.compile();
        mesh.analyse(m_topology);
    }
    removeClosedShapes();
    logPrintf("model contains %d isolated connectivity groups.\n", sizeOf(m_topology.groups));
    logPrintf("groups contain a total of %d valid triangles.\n", m_topology.total);
    for (std::int32_t g = 0; g < sizeOf(m_topology.groups); ++g)
    {
        const moTopologyGroup& group = m_topology.groups[static_cast<std::size_t>(g)];
        logPrintf("group [%d] contains %d connected triangles.\n", g, sizeOf(group.faces));
        logPrintf("group [%d] contains %d boundary edge loops.\n", g, sizeOf(group.loops));
        for (std::int32_t k = 0; k < sizeOf(group.loops); ++k)
            logPrintf("group [%d] boundary edge [%d] consists of %d edges.\n", g, k,
                sizeOf(group.loops[static_cast<std::size_t>(k)]));
    }
}

// A group without boundary loops is closed and goes if it has more than three triangles: four are
// removed, three stay. Removal changes the order: from A, B, C with A closed, C, B remain. It
// therefore has to run before groups are numbered in the log or selected.
void gaBSPTopologyTester::removeClosedShapes()
{
    std::vector<moTopologyGroup>& groups = m_topology.groups;
    for (std::size_t g = 0; g < groups.size();)
    {
        if (!groups[g].loops.empty() || groups[g].faces.size() <= kLargestOpenShape)
        {
            ++g;
            continue;
        }
        logPrintf("* removed perfect closed shape with %d triangles.\n", sizeOf(groups[g].faces));
        // The last group takes its place and is examined next.
        if (g + 1 != groups.size())
            groups[g] = std::move(groups.back());
        groups.pop_back();
    }
}

bool gaBSPTopologyTester::readSelectionKeys(enKeyboard& keyboard)
{
    // The two toggles are read before the test for groups, so they work on an empty result too. A
    // toggle alone returns true and restarts the key delay without logging a selection.
    bool toggled = false;
    if (keyboard.isCharPressed('o'))
    {
        m_drawAllPolygons = !m_drawAllPolygons;
        toggled = true;
    }
    if (keyboard.isCharPressed('p'))
    {
        m_loopMode = !m_loopMode;
        toggled = true;
    }
    if (m_topology.groups.empty())
        return toggled;
    // Looks the group up on each call, because stepping changes m_currentGroup and a reference
    // taken earlier would still name the old group. It must not be called while there are no
    // groups.
    auto group = [this]() -> const moTopologyGroup& { return m_topology.groups[static_cast<std::size_t>(m_currentGroup)]; };
    // A list of one entry has nowhere to step to.
    auto step = [&keyboard](char next, char previous, std::int32_t count, std::int32_t& index) {
        // For a single entry stepSelection would report a move from 0 to 0, and the camera would
        // be reset for nothing.
        return count > 1 && stepSelection(keyboard, next, previous, count, index);
    };
    const bool loopChanged = m_loopMode && step('k', 'l', sizeOf(group().loops), m_currentLoop);
    const bool groupChanged = step('z', 'x', sizeOf(m_topology.groups), m_currentGroup);
    // A change of group rules out a face step in the same update, and the face restarts at 0.
    const bool faceChanged = !groupChanged && step('n', 'm', sizeOf(group().faces), m_currentFace);
    if (groupChanged)
        m_currentFace = 0;
    if (groupChanged || faceChanged)
    {
        // A new face or group is viewed from a fixed distance at angle 0, whereas a new loop keeps
        // the present zoom and rotation.
        cameraDistance = kSelectionDistance;
        cameraAngle = 0.0f;
    }
    // Must come before the log lines: moving from loop 4 into a group with two loops leaves loop 1
    // selected, and that is the number to report.
    clampSelection();
    if (!groupChanged && !faceChanged && !loopChanged)
        return toggled;
    logPrintf("You are looking at group %d\n", m_currentGroup);
    if (groupChanged || faceChanged)
    {
        logPrintf("You are looking at face %d\n", m_currentFace);
        logPrintf("\n");
    }
    if (groupChanged || loopChanged)
    {
        logPrintf("You are looking at loop %d\n", m_currentLoop);
        logPrintf("\n");
    }
    return true;
}

void gaBSPTopologyTester::clampSelection()
{
    m_currentGroup = clamped(m_currentGroup, sizeOf(m_topology.groups));
    if (m_topology.groups.empty())
        return;
    const moTopologyGroup& group = m_topology.groups[static_cast<std::size_t>(m_currentGroup)];
    m_currentLoop = clamped(m_currentLoop, sizeOf(group.loops));
    m_currentFace = clamped(m_currentFace, sizeOf(group.faces));
}

void gaBSPTopologyTester::aimCamera()
{
    clampSelection();
    const moTopologyGroup& group = m_topology.groups[static_cast<std::size_t>(m_currentGroup)];
    // A group without loops has no loop to aim at: its current face serves.
    if (m_loopMode && !group.loops.empty())
    {
        aimAtLoop(group.loops[static_cast<std::size_t>(m_currentLoop)]);
        return;
    }
    if (group.faces.empty())
        return;
    const moTopologyFace& face = group.faces[static_cast<std::size_t>(m_currentFace)];
    orbitFace(face.p0, face.p1, face.p2);
}

void gaBSPTopologyTester::aimAtLoop(const std::vector<moTopologyFace>& loop)
{
    if (loop.empty())
        return;
    // The search is cubic in the loop's length: its choice stands until
    // another loop is selected.
    if (m_loopAim.group != m_currentGroup || m_loopAim.loop != m_currentLoop)
    {
        chooseLoopAim(loop);
        m_loopAim.group = m_currentGroup;
        m_loopAim.loop = m_currentLoop;
        ++m_loopAimSearches;
    }
    // Runs on every aim with the remembered target and directions, so zooming and rotating take
    // effect without another search.
    orbit(m_loopAim.target, m_loopAim.normal, m_loopAim.side);
}

void gaBSPTopologyTester::chooseLoopAim(const std::vector<moTopologyFace>& loop)
{
    geF3v sum;
    for (const moTopologyFace& record : loop)
        sum += record.p0;
    // The target is the average of the records' first corners: (0, 0, 0), (2, 0, 0), (2, 2, 0) and
    // (0, 2, 0) give (1, 1, 0).
    m_loopAim.target = sum / static_cast<float>(loop.size());
    // Records too few to give a triple: the first record's own face orients.
    geF3v& n = m_loopAim.normal;
    // Both names refer into m_loopAim, so each try below overwrites the stored view and the early
    // return leaves the accepted one in place.
    geF3v& s = m_loopAim.side;
    n = normalised(normalised(cross(loop[0].p0 - loop[0].p1, loop[0].p0 - loop[0].p2)) + kBSPTopologyTesterNormalTilt);
    s = normalised(loop[0].p0 - loop[0].p1);
    const std::size_t count = loop.size();
    // Tries each triple with i < j < k until one qualifies. A loop of four records has four
    // triples; one of fewer than three has none and keeps the first record's directions.
    for (std::size_t i = 0; i < count; ++i)
        for (std::size_t j = i + 1; j < count; ++j)
            for (std::size_t k = j + 1; k < count; ++k)
            {
                const geF3v& pi = loop[i].p0;
                const geF3v u = normalised(pi - loop[j].p0);
                const geF3v v = normalised(pi - loop[k].p0);
                n = normalised(normalised(cross(pi - loop[j].p0, pi - loop[k].p0)) + kBSPTopologyTesterNormalTilt);
                // Of the two directions towards corner i, the steeper one becomes the side.
                // Corners in a straight line give a |cos| of 1 and a cross product of zero length,
                // so no usable normal; the limit of 0.99 passes over directions within about 8
                // degrees of parallel.
                s = u.y > v.y ? u : v;
                if (std::fabs(dot(u, v)) < kMostParallel)
                    return;
            }
    // No triple qualified: the last one tried is used.
}

void gaBSPTopologyTester::draw() const
{
    const moTopologyGroup& group = m_topology.groups[static_cast<std::size_t>(m_currentGroup)];
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    for (std::int32_t f = 0; f < sizeOf(group.faces); ++f)
    {
        const moTopologyFace& face = group.faces[static_cast<std::size_t>(f)];
        // The current face is drawn in either setting; m_drawAllPolygons adds only the rest of its
        // group.
        if (f == m_currentFace)
            primitives.addTriangle3d(face.p0, face.p1, face.p2, kCurrentColour, nullptr);
        else if (m_drawAllPolygons)
            primitives.addTriangle3d(face.p0, face.p1, face.p2, kOtherColour, nullptr);
    }
    for (const std::vector<moTopologyFace>& loop : group.loops)
    {
        if (loop.empty())
            continue;
        // Starting from the last record closes the outline: records A, B, C draw C to A, A to B
        // and B to C.
        geF3v from = loop.back().p0;
        for (const moTopologyFace& record : loop)
        {
            primitives.addLine3d(from, record.p0, kLoopColour, nullptr);
            from = record.p0;
        }
    }
}
