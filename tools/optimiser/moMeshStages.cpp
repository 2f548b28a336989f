/*
 * Rebuilds the model's vertex arrays to add a second UV set projected along y, and measures the
 * model's box and sphere. projectUvs moves the old arrays aside and refills the root's arrays
 * corner by corner, rewriting the triangles' indices on the way; the small overloads let the one
 * template renew serve both array types. computeBounds only reads, and takes in every position
 * held, whether or not a triangle uses it.
 */
#include "tools/optimiser/moMeshStages.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float kCellSize = moMeshStages::kTileSize * moMeshStages::kTilesPerCell; // 185
constexpr float kBoundsStart = 10000000.0f;

// An index out of range gives a default item, so a corner with a bad index still gets an entry.
template <class T>
T itemAt(const std::vector<T>& items, std::int32_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        return T{};
    return items[static_cast<std::size_t>(index)];
}

geF3v meshStagesPointAt(const geF3vArray& points, std::int32_t index)
{
    if (index < 0 || index >= points.size())
        return geF3v::zero;
    return points[index];
}

void append(std::vector<moColour>& items, const moColour& item)
{
    items.push_back(item);
}

void append(geF3vArray& points, const geF3v& point)
{
    points.append(point);
}

int countOf(const std::vector<moColour>& items)
{
    return static_cast<int>(items.size());
}

int countOf(const geF3vArray& points)
{
    return points.size();
}

moColour entryAt(const std::vector<moColour>& items, std::int32_t index)
{
    return itemAt(items, index);
}

geF3v entryAt(const geF3vArray& points, std::int32_t index)
{
    return meshStagesPointAt(points, index);
}

// A corner's own copy of its old entry: its new index, or none when the
// triangle has no such data.
template <class Array>
std::int32_t renew(bool present, std::int32_t index, const Array& old, Array& fresh)
{
    if (!present)
        return moTriangle::kNone;
    // Taken before the append, so it is the index the new entry will have.
    const std::int32_t next = countOf(fresh);
    append(fresh, entryAt(old, index));
    return next;
}

// The origin of the cell that holds the mean: whole cells towards zero, less half a cell.
float cellOrigin(float mean)
{
    // A mean of 200 gives trunc(1.08) = 1 and so 0.5 * 185 = 92.5; -200 gives -277.5. Truncation
    // sends every mean between -185 and 185 to -92.5.
    return (std::trunc(mean / kCellSize) - 0.5f) * kCellSize;
}
} // namespace

void moMeshStages::projectUvs(moModel& root)
{
    logPrintf("Generating projected texture UVs.....");
    logPrintf("Tile Size = %f\n", kTileSize);

    const geF3vArray positions = std::move(root.positions);
    const geF3vArray normals = std::move(root.normals);
    const std::vector<moColour> colours = std::move(root.colours);
    const geF3vArray firstSet = std::move(root.textureCoordinates);
    // New indices are read off the array sizes, so each array has to start empty.
    root.positions = {};
    root.normals = {};
    root.colours = {};
    root.textureCoordinates = {};
    root.secondTextureCoordinates = {};

    for (moTriangle& t : root.Triangles)
    {
        // Corner 0 speaks for the whole triangle in each of the three kinds of data.
        const bool coloured = t.C[0] != moTriangle::kNone;
        const bool lit = t.N[0] != moTriangle::kNone;
        const bool textured = t.Te[0] != moTriangle::kNone;
        geF3v corners[3];
        for (int k = 0; k < 3; ++k)
        {
            corners[k] = meshStagesPointAt(positions, t.V[k]);
            t.V[k] = root.positions.size();
            root.positions.append(corners[k]);
            t.C[k] = renew(coloured, t.C[k], colours, root.colours);
            t.N[k] = renew(lit, t.N[k], normals, root.normals);
            t.Te[k] = renew(textured, t.Te[k], firstSet, root.textureCoordinates);
        }
        // The second set gains three entries exactly when the first does, so one Te index fits
        // both.
        if (!textured)
            continue;
        // One origin for all three corners keeps the triangle in one piece across a cell border.
        // Corners at x 190, 200 and 210 have origin 92.5 and get u of about 2.64, 2.91 and 3.18.
        const float x0 = cellOrigin((corners[0].x + corners[1].x + corners[2].x) / 3.0f);
        const float z0 = cellOrigin((corners[0].z + corners[1].z + corners[2].z) / 3.0f);
        for (const geF3v& c : corners)
            root.secondTextureCoordinates.append({(c.x - x0) / kTileSize, (c.z - z0) / kTileSize, 0.0f});
    }
}

wsDxModelBounds moMeshStages::computeBounds(const moModel& root)
{
    wsDxModelBounds bounds;
    // Without this return the box would keep its inverted start values.
    if (root.positions.size() == 0)
        return bounds;
    geF3v minimum(kBoundsStart, kBoundsStart, kBoundsStart);
    geF3v maximum(-kBoundsStart, -kBoundsStart, -kBoundsStart);
    for (int i = 0; i < root.positions.size(); ++i)
        extendBounds(minimum, maximum, root.positions[i]);
    bounds.boxMinimum = minimum;
    bounds.boxMaximum = maximum;
    bounds.centre = (minimum + maximum) * 0.5f;
    // The radius reaches the position farthest from the box centre, so it can be less than half
    // the box's diagonal.
    float largest = 0.0f;
    for (int i = 0; i < root.positions.size(); ++i)
        largest = std::max(largest, (root.positions[i] - bounds.centre).lengthSquared());
    bounds.radius = std::sqrt(largest);
    bounds.radiusSquared = bounds.radius * bounds.radius;
    return bounds;
}
