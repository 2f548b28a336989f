#pragma once
// Growable array of geF3v points: model vertex positions and animation
// frames. Backed by a std::vector; bounds, find and rotateX are linear
// scans over the points.

#include <cstddef>
#include <vector>

#include "core/geometry/geF3v.h"

class geF3vArray
{
public:
    int size() const { return static_cast<int>(m_points.size()); }
    int capacity() const { return static_cast<int>(m_points.capacity()); }
    void reserve(int n) { m_points.reserve(n > 0 ? static_cast<std::size_t>(n) : 0); }
    void append(const geF3v& p) { m_points.push_back(p); }
    void clear() { m_points.clear(); }
    geF3v& operator[](int i) { return m_points[static_cast<std::size_t>(i)]; }
    const geF3v& operator[](int i) const { return m_points[static_cast<std::size_t>(i)]; }
    const geF3v* data() const { return m_points.data(); }

    // Writes the points to the debug log under the title (null: "geF3v").
    void dump(const char* title = nullptr) const;
    // Axis-aligned bounds of all points; both corners zero when empty.
    void bounds(geF3v& minimum, geF3v& maximum) const;
    // The first index in [first, end) whose point equals p exactly; a
    // negative first starts at 0 and an end beyond the size stops there.
    bool find(const geF3v& p, int first, int end, int& index) const;
    // Turns every point about the X axis by the angle in degrees.
    void rotateX(float degrees);

private:
    std::vector<geF3v> m_points;
};

// Grows the box (minimum, maximum) to contain the point.
void extendBounds(geF3v& minimum, geF3v& maximum, const geF3v& p);
