/*
 * Searches all registered faces for intersecting pairs without testing every combination. Each
 * face gets a bounding sphere, the entries are sorted by the sphere's lowest x, and each is
 * compared only with followers whose x range can still reach it. Pairs with overlapping spheres go
 * to the exact triangle test, which needs the face planes computed beforehand. Hits are added to
 * the caller's vectors and to a text report, which is written before the vectors are sorted.
 */
#include "collision/devtools/moTestFace.h"

#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr const char* kReportFile = "bad_tris.txt";
// Enlarges each sphere by a tenth, so rounding in the strict sphere test does not drop faces that
// barely reach each other.
constexpr double kRadiusScale = 1.1;

double distanceSquared(const moPointD& a, const moPointD& b)
{
    const double x = a.x - b.x;
    const double y = a.y - b.y;
    const double z = a.z - b.z;
    return x * x + y * y + z * z;
}

void placeSphere(moTestFaceEntry& entry)
{
    const moTestFace& face = *entry.face;
    const moPointD& c0 = face.corner(0);
    const moPointD& c1 = face.corner(1);
    const moPointD& c2 = face.corner(2);
    entry.centroid = {(c0.x + c1.x + c2.x) / 3.0, (c0.y + c1.y + c2.y) / 3.0, (c0.z + c1.z + c2.z) / 3.0};
    const double farthest = std::max({distanceSquared(entry.centroid, c0), distanceSquared(entry.centroid, c1),
        distanceSquared(entry.centroid, c2)});
    entry.radius = kRadiusScale * std::sqrt(farthest);
}

// Matches in either order, so (3, 7) also covers (7, 3). Pairs the caller already had in the
// vector count too.
bool knownPair(const std::vector<std::int32_t>& pairs, std::int32_t first, std::int32_t second)
{
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
        if ((pairs[i] == first && pairs[i + 1] == second) || (pairs[i] == second && pairs[i + 1] == first))
            return true;
    return false;
}

void appendFaceLine(std::string& text, const moTestFace& face)
{
    char line[160];
    const moPointD& c = face.corner(0);
    // The size limit matters because %f can print hundreds of digits for a huge coordinate; such a
    // line is cut short.
    std::snprintf(line, sizeof line, "index: %d worldpos: %f, %f, %f\n", face.index(), c.x, c.y, c.z);
    text += line;
}

// Deepest first; among equal depths the earlier pair comes first.
void sortByDepth(std::vector<std::int32_t>& pairs, std::vector<float>& depths)
{
    // Depth k belongs to entries 2k and 2k + 1 of pairs, so each swap moves all three values. This
    // needs pairs to be exactly twice as long as depths on entry.
    for (std::size_t position = 0; position < depths.size(); ++position)
    {
        std::size_t deepest = position;
        for (std::size_t i = position + 1; i < depths.size(); ++i)
            if (depths[i] > depths[deepest])
                deepest = i;
        if (deepest == position)
            continue;
        std::swap(depths[position], depths[deepest]);
        std::swap(pairs[2 * position], pairs[2 * deepest]);
        std::swap(pairs[2 * position + 1], pairs[2 * deepest + 1]);
    }
}
}

void findIntersectingFaces(std::vector<std::int32_t>& pairs, std::vector<float>& depths)
{
    moTestFaceRegistry& registry = moTestFaceRegistry::instance();
    for (moTestFaceEntry& entry : registry.entries())
        placeSphere(entry);
    logPrintf("%d source faces taking part in test\n", static_cast<int>(registry.size()));
    // Sorting a copy leaves the registry in construction order, and std::stable_sort needs random
    // access, which a list lacks. The spheres must be placed before copying.
    std::vector<moTestFaceEntry> sorted(registry.entries().begin(), registry.entries().end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const moTestFaceEntry& a, const moTestFaceEntry& b) {
        return a.centroid.x - a.radius < b.centroid.x - b.radius;
    });
    logPrintf("%d sorted faces taking part in test\n", static_cast<int>(sorted.size()));

    std::string report;
    for (std::size_t i = 0; i < sorted.size(); ++i)
    {
        const moTestFaceEntry& a = sorted[i];
        for (std::size_t j = i + 1; j < sorted.size(); ++j)
        {
            const moTestFaceEntry& e = sorted[j];
            // Later entries start at the same x or further right, so none of them can reach a
            // either. If a ends at x = 2 and e starts at 2.5, the inner loop is done.
            if (e.centroid.x - e.radius > a.centroid.x + a.radius)
                break;
            const double reach = e.radius + a.radius;
            // Comparing squares avoids a square root for each candidate.
            if (!(distanceSquared(e.centroid, a.centroid) < reach * reach) || e.face == a.face)
                continue;
            const std::int32_t first = e.face->index();
            const std::int32_t second = a.face->index();
            if (knownPair(pairs, first, second))
                continue;
            float depth = 0.0f;
            // The second order is tried only when the first finds nothing; depth comes from the
            // last call made.
            if (!moTestFace::intersect(*e.face, *a.face, depth) && !moTestFace::intersect(*a.face, *e.face, depth))
                continue;
            pairs.push_back(first);
            pairs.push_back(second);
            depths.push_back(depth);
            appendFaceLine(report, *e.face);
            appendFaceLine(report, *a.face);
            report += "\n";
        }
    }
    // The pairs are the result; a report that cannot be saved loses only the file.
    if (!writeFileSafely(kReportFile, nullptr, [&report](enFile& file) {
            return report.empty() || file.write(report.data(), static_cast<std::uint32_t>(report.size()));
        }))
        logPrintf("moTestFace: could not write %s\n", kReportFile);
    // Runs after the report is saved, so the file lists pairs in the order found while the vectors
    // end up deepest first.
    sortByDepth(pairs, depths);
}
