/*
 * Separates an object's geometry into opaque and blended triangles and, when intrasort is set,
 * puts the blended ones in back-to-front order. sortObject copies the triangles into two lists,
 * deletes the old children and writes new meshes from the lists. buildBsp first looks for one
 * fixed order and otherwise cuts the list along the plane of one of its triangles, recursing into
 * both sides. sortObject sets m_root, which collect and makeMesh need; the model's arrays only
 * grow here, so the sourceTriangle indices stay valid.
 */
#include "tools/optimiser/moBspSorter.h"

#include "core/text/enLog.h"
#include "resources/source/moGroup.h"
#include "resources/source/moSortPlane.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <algorithm>

namespace
{
constexpr float kNoScore = 1e10f;
constexpr float kOneSided = 100.0f; // balance of a plane with one side empty
// Keeps a plane that cuts nothing from scoring 0 whatever its balance.
constexpr std::uint32_t kSplitBias = 3;
// Slightly more than one place: a conflicting pair with keys 0 and 1 becomes 1.0436786 and
// -0.0436786, so it changes order in one pass.
constexpr float kKeyStep = 1.0436786f;

geF3v pointAt(const geF3vArray& points, std::int32_t index)
{
    if (index < 0 || index >= points.size())
        return geF3v::zero;
    return points[index];
}

moColour colourAt(const std::vector<moColour>& colours, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= colours.size())
        return {};
    return colours[static_cast<std::size_t>(index)];
}

bool alphaTested(const moModel& root, std::int32_t material)
{
    return material >= 0 && static_cast<std::size_t>(material) < root.materials.size() &&
           root.materials[static_cast<std::size_t>(material)].alphaTest;
}

geF3v lerp(const geF3v& a, const geF3v& b, float t)
{
    return a + (b - a) * t;
}

// A new entry at the end of the array; its index.
std::int32_t appendPoint(geF3vArray& points, const geF3v& p)
{
    points.append(p);
    return points.size() - 1;
}
} // namespace

void moBspSorter::sortObject(moObject& object, moModel& root)
{
    m_root = &root;
    planes = 0;
    List opaque;
    List transparent;
    collect(object, opaque, transparent);
    // Counted before any cutting, so the extra pieces from splitTriangle are not included.
    transparentCount = static_cast<std::int32_t>(transparent.size());
    opaqueCount = static_cast<std::int32_t>(opaque.size());

    while (moNode* child = object.getFirstChild())
    {
        // Frees the child at the end of each pass, after removeChild has unlinked it. The lists
        // hold copies, so they do not need the old meshes.
        const std::unique_ptr<moNode> old(child);
        object.removeChild(child);
    }

    if (!opaque.empty())
    {
        std::unique_ptr<moMesh> mesh = makeMesh(opaque);
        mesh->optimisable = true;
        mesh->setName("Opaque mesh from " + object.getName());
        // A root object has no parent: its opaque mesh stays under it.
        moNode* parent = object.getParent() != nullptr ? object.getParent() : &object;
        parent->appendChild(std::move(mesh));
    }
    if (transparent.empty())
        return;
    std::unique_ptr<moNode> sorted;
    if (object.intrasort)
    {
        sorted = buildBsp(transparent);
        if (sorted != nullptr)
            sorted->setName("Intrasorted " + object.getName());
    }
    // Without a tree (not asked for, or given up at the top) the object
    // draws its transparent triangles as one plain mesh.
    if (sorted == nullptr)
    {
        sorted = makeMesh(transparent);
        sorted->setName("Transparent mesh from " + object.getName());
    }
    object.appendChild(std::move(sorted));
}

// The first corner alone decides whether a triangle has an attribute; a later corner with a bad
// index gets a zero or default value. Meshes whose range leaves the triangle array are passed
// over.
void moBspSorter::collect(moObject& object, List& opaque, List& transparent) const
{
    const moModel& root = *m_root;
    std::vector<moNode*> meshes;
    moTreeNodeFinder::findByKind(&object, moTreeNodeFinder::kMesh, meshes, false);
    for (moNode* node : meshes)
    {
        const moMesh& mesh = *node->asMesh();
        if (!root.holdsTriangles(mesh.Index, mesh.Size))
            continue;
        for (std::int32_t i = 0; i < mesh.Size; ++i)
        {
            const std::int32_t index = mesh.Index + i;
            const moTriangle& source = root.Triangles[static_cast<std::size_t>(index)];
            moSortTriangle t;
            t.sourceTriangle = index;
            if (source.V[0] != moTriangle::kNone)
            {
                for (int k = 0; k < 3; ++k)
                    t.corners[k].position = pointAt(root.positions, source.V[k]);
                t.hasPosition = 1;
                t.computePlane();
            }
            if (source.C[0] != moTriangle::kNone)
            {
                for (int k = 0; k < 3; ++k)
                {
                    const moColour c = colourAt(root.colours, source.C[k]);
                    t.corners[k].colour[0] = c.red;
                    t.corners[k].colour[1] = c.green;
                    t.corners[k].colour[2] = c.blue;
                    t.corners[k].colour[3] = c.alpha;
                }
                t.hasColour = 1;
            }
            if (source.N[0] != moTriangle::kNone)
            {
                for (int k = 0; k < 3; ++k)
                    t.corners[k].normal = pointAt(root.normals, source.N[k]);
                t.hasNormal = 1;
            }
            if (source.Te[0] != moTriangle::kNone)
            {
                for (int k = 0; k < 3; ++k)
                    t.corners[k].first = pointAt(root.textureCoordinates, source.Te[k]);
                t.hasTexture = 1;
                if (root.secondTextureCoordinates.size() > 0)
                {
                    for (int k = 0; k < 3; ++k)
                        t.corners[k].second = pointAt(root.secondTextureCoordinates, source.Te[k]);
                    t.hasSecondTexture = 1;
                }
            }
            // Alpha-tested triangles join the opaque list even when the model calls them
            // transparent, so they are never sorted.
            const bool blended = root.isTransparent(source) && !alphaTested(root, source.M);
            if (blended && t.degenerate != 0)
                continue; // nothing to see and no plane to sort by
            List& destination = blended ? transparent : opaque;
            t.listPosition = static_cast<std::int32_t>(destination.size());
            destination.push_back(t);
        }
    }
}

// Writes the list backwards, its last entry becoming the mesh's first triangle. isOrderable gives
// lower keys to triangles in front, so after the ascending sort the rearmost ones are written
// first.
std::unique_ptr<moMesh> moBspSorter::makeMesh(const List& list) const
{
    moModel& root = *m_root;
    auto mesh = std::make_unique<moMesh>();
    mesh->Index = static_cast<std::int32_t>(root.Triangles.size());
    mesh->Size = static_cast<std::int32_t>(list.size());
    mesh->optimisable = false;
    for (auto t = list.rbegin(); t != list.rend(); ++t)
    {
        moTriangle record;
        // Starting from the source record carries the material over, also for cut pieces, which
        // keep their parent's sourceTriangle. The corner indices are then replaced.
        if (t->sourceTriangle >= 0 && static_cast<std::size_t>(t->sourceTriangle) < root.Triangles.size())
            record = root.Triangles[static_cast<std::size_t>(t->sourceTriangle)];
        for (int k = 0; k < 3; ++k)
        {
            const moSortCorner& c = t->corners[k];
            record.V[k] = t->hasPosition != 0 ? appendPoint(root.positions, c.position) : moTriangle::kNone;
            record.N[k] = t->hasNormal != 0 ? appendPoint(root.normals, c.normal) : moTriangle::kNone;
            if (t->hasColour != 0)
            {
                record.C[k] = static_cast<std::int32_t>(root.colours.size());
                root.colours.push_back({c.colour[0], c.colour[1], c.colour[2], c.colour[3]});
            }
            else
                record.C[k] = moTriangle::kNone;
            record.Te[k] = t->hasTexture != 0 ? appendPoint(root.textureCoordinates, c.first) : moTriangle::kNone;
            // Second coordinates are found through Te, so they are appended in step with the first
            // set.
            if (t->hasSecondTexture != 0)
                root.secondTextureCoordinates.append(c.second);
        }
        root.Triangles.push_back(record);
    }
    return mesh;
}

// Returns one mesh when a fixed order exists, otherwise a sort plane whose first child holds what
// lies in front and whose second holds what lies behind. Null means that the chosen plane left one
// side empty.
std::unique_ptr<moNode> moBspSorter::buildBsp(List& list)
{
    if (isOrderable(list))
    {
        std::stable_sort(list.begin(), list.end(),
                         [](const moSortTriangle& a, const moSortTriangle& b) { return a.orderKey < b.orderKey; });
        return makeMesh(list);
    }
    // The list is not empty here, since isOrderable accepts an empty one; choosePlane needs at
    // least one triangle for its fallback.
    const moSortTriangle plane = choosePlane(list);
    List back;
    List front;
    partition(list, plane, back, front);
    if (back.empty() || front.empty())
    {
        logPrintf("AHHHHHH - bad BSP plane choice - giving up\n");
        return nullptr;
    }

    ++planes;
    auto sortPlane = std::make_unique<moSortPlane>();
    sortPlane->normal = plane.normal;
    sortPlane->constant = plane.d;
    auto frontGroup = std::make_unique<moGroup>();
    auto backGroup = std::make_unique<moGroup>();
    frontGroup->optimisable = false;
    backGroup->optimisable = false;
    moNode* frontSide = sortPlane->appendChild(std::move(frontGroup));
    moNode* backSide = sortPlane->appendChild(std::move(backGroup));
    if (std::unique_ptr<moNode> behind = buildBsp(back))
        backSide->appendChild(std::move(behind));
    if (std::unique_ptr<moNode> ahead = buildBsp(front))
        frontSide->appendChild(std::move(ahead));
    return sortPlane;
}

// Searches by repeated correction for an order that needs no cutting. Two triangles are in order
// when the one with the lower key lies in front of the other's plane, or the other lies behind its
// plane. Each conflict raises the lower key and lowers the higher one. True means that a whole
// pass found no conflict. Two triangles that each straddle the other's plane conflict either way
// round, so with them the passes run out.
bool moBspSorter::isOrderable(List& list)
{
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i)
        list[i].orderKey = static_cast<float>(i);
    std::vector<int> back(n);
    std::vector<int> ahead(n);
    for (int pass = 0; pass < kOrderPasses; ++pass)
    {
        long backSum = 0;
        long aheadSum = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            back[i] = 0;
            ahead[i] = 0;
            const moSortTriangle& a = list[i];
            if (a.degenerate != 0)
                continue;
            for (std::size_t j = 0; j < n; ++j)
            {
                const moSortTriangle& b = list[j];
                if (j == i || b.degenerate != 0)
                    continue;
                if (a.orderKey > b.orderKey && !onSide(b, a, +1) && !onSide(a, b, -1))
                    ++back[i];
                if (a.orderKey < b.orderKey && !onSide(a, b, +1) && !onSide(b, a, -1))
                    ++ahead[i];
            }
            backSum += back[i];
            aheadSum += ahead[i];
        }
        // Keys move only after all counts are in, so a pass compares its pairs against the same
        // keys.
        for (std::size_t i = 0; i < n; ++i)
            list[i].orderKey += static_cast<float>(ahead[i] - back[i]) * kKeyStep;
        if (backSum == 0 && aheadSum == 0)
            return true;
    }
    return n == 0;
}

// Partitions the whole list by each triangle's plane in turn and keeps the lowest score; on a tie
// the earlier triangle stays. A plane that leaves a degenerate triangle on either side is ruled
// out. The result refers into list, which must outlive it.
const moSortTriangle& moBspSorter::choosePlane(const List& list) const
{
    float best = kNoScore;
    const moSortTriangle* chosen = nullptr;
    for (const moSortTriangle& candidate : list)
    {
        if (candidate.degenerate != 0)
            continue;
        List back;
        List front;
        partition(list, candidate, back, front);
        auto anyDegenerate = [](const List& side) {
            return std::any_of(side.begin(), side.end(), [](const moSortTriangle& t) { return t.degenerate != 0; });
        };
        if (anyDegenerate(back) || anyDegenerate(front))
            continue;
        // A cut replaces one triangle by three, a gain of two. Five triangles that become nine
        // were cut twice; sides of 5 and 4 then score (2 + 3) * 1.25 = 6.25, better than (0 + 3) *
        // 4 = 12 for an uncut 4 to 1. A one-sided plane scores 3 * 100 = 300.
        const auto splits = static_cast<std::uint32_t>(back.size() + front.size() - list.size()) / 2u;
        float balance = kOneSided;
        if (!back.empty() && !front.empty())
        {
            const auto larger = static_cast<float>(std::max(back.size(), front.size()));
            const auto smaller = static_cast<float>(std::min(back.size(), front.size()));
            balance = larger / smaller;
        }
        const float score = static_cast<float>(splits + kSplitBias) * balance;
        if (score < best)
        {
            best = score;
            chosen = &candidate;
        }
    }
    if (chosen == nullptr)
    {
        logPrintf("Didn't find a suitable candidate triangle for a cutting plane - giving up\n");
        chosen = &list.front();
    }
    return *chosen;
}

// A corner may lie across the plane by less than kSideTolerance and still count, so a triangle
// lying in the plane passes for both sides.
bool moBspSorter::onSide(const moSortTriangle& triangle, const moSortTriangle& plane, int side)
{
    for (const moSortCorner& c : triangle.corners)
    {
        if (static_cast<float>(side) * plane.distance(c.position) <= -kSideTolerance)
            return false;
    }
    return true;
}

// The back test comes first, so triangles lying in the plane go to the back list.
void moBspSorter::partition(const List& list, const moSortTriangle& plane, List& back, List& front) const
{
    for (const moSortTriangle& t : list)
    {
        if (onSide(t, plane, -1))
            back.push_back(t);
        else if (onSide(t, plane, +1))
            front.push_back(t);
        else
            splitTriangle(t, plane, back, front);
    }
}

// Cuts off the corner that is alone on its side as one triangle and the remaining four-sided part
// as two. Going round from A in the source order keeps the winding in the pieces.
void moBspSorter::splitTriangle(const moSortTriangle& triangle, const moSortTriangle& plane, List& back,
                                List& front) const
{
    int negatives = 0;
    int lone = 0;
    int lastNonNegative = 0;
    for (int k = 0; k < 3; ++k)
    {
        if (plane.distance(triangle.corners[k].position) >= -epsilon)
            lastNonNegative = k;
        else
        {
            ++negatives;
            lone = k;
        }
    }
    const int a = negatives == 1 ? lone : lastNonNegative;
    const moSortCorner& A = triangle.corners[a];
    const moSortCorner& B = triangle.corners[(a + 1) % 3];
    const moSortCorner& C = triangle.corners[(a + 2) % 3];
    // The cut lies where the distance reaches zero along each edge from A. With corner distances
    // 3, -1 and -2, corner 0 is alone in front, t1 = -3 / (-1 - 3) = 0.75 and t2 = -3 / (-2 - 3) =
    // 0.6.
    const float offset = plane.distance(A.position);
    const float t1 = -offset / dot(plane.normal, B.position - A.position);
    const float t2 = -offset / dot(plane.normal, C.position - A.position);
    const moSortCorner I1 = lerpCorner(triangle, A, B, t1);
    const moSortCorner I2 = lerpCorner(triangle, A, C, t2);

    moSortTriangle pieces[3] = {triangle, triangle, triangle};
    pieces[0].setCorners({A, I1, I2});
    pieces[1].setCorners({I1, B, C});
    pieces[2].setCorners({I1, C, I2});
    // With one negative corner the lone piece lies behind and the other two in front; with two
    // negative corners it is the reverse.
    List& lone1 = negatives == 1 ? back : front;
    List& others = negatives == 1 ? front : back;
    lone1.push_back(pieces[0]);
    others.push_back(pieces[1]);
    others.push_back(pieces[2]);
}

// Starts from a, so attributes the owner lacks keep a's values. Interpolated normals are not
// brought back to unit length.
moSortCorner moBspSorter::lerpCorner(const moSortTriangle& owner, const moSortCorner& a, const moSortCorner& b, float t)
{
    moSortCorner c = a;
    if (owner.hasPosition != 0)
        c.position = lerp(a.position, b.position, t);
    if (owner.hasNormal != 0)
        c.normal = lerp(a.normal, b.normal, t);
    if (owner.hasColour != 0)
    {
        for (int i = 0; i < 4; ++i)
            c.colour[i] = a.colour[i] + (b.colour[i] - a.colour[i]) * t;
    }
    if (owner.hasTexture != 0)
        c.first = lerp(a.first, b.first, t);
    if (owner.hasSecondTexture != 0)
        c.second = lerp(a.second, b.second, t);
    return c;
}
