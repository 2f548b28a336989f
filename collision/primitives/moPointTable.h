#pragma once
// Double-precision points at fixed indices with reference counts and a free
// list (last freed, first reused), so triangles can share corners by index.
// One table per process (instance()); main thread only, no checks.

#include <cstddef>
#include <cstdint>
#include <vector>

struct moPointD
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};
static_assert(sizeof(moPointD) == 24);

class moPointTable
{
public:
    static moPointTable& instance();

    // Index with a count of 1.
    int32_t allocate(const moPointD& point);
    void addReference(int32_t index) { ++m_counts[static_cast<size_t>(index)]; }
    // At 0 the index is freed and its point overwritten with quiet NaNs.
    void dropReference(int32_t index);

    const moPointD& point(int32_t index) const { return m_points[static_cast<size_t>(index)]; }
    int32_t referenceCount(int32_t index) const { return m_counts[static_cast<size_t>(index)]; }
    size_t size() const { return m_points.size(); }

    static moPointD nanPoint();

private:
    std::vector<int32_t> m_counts;
    std::vector<int32_t> m_freeIndices;
    std::vector<moPointD> m_points;
};
