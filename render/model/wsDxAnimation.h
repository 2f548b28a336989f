#pragma once
// The vertex-animation frames of a compiled model: one array of positions
// per frame, one position per compiled vertex. A frame may be absent (null).
// Owns its frames; clear frees them.

#include "core/geometry/geF3vArray.h"

#include <memory>
#include <vector>

class wsDxAnimation
{
public:
    int size() const { return static_cast<int>(m_frames.size()); }
    int capacity() const { return static_cast<int>(m_frames.capacity()); }
    bool empty() const { return m_frames.empty(); }

    void append(std::unique_ptr<geF3vArray> frame) { m_frames.push_back(std::move(frame)); }
    // Null for an absent frame or an index outside the array.
    const geF3vArray* frame(int index) const;
    void clear();

    // "wsDxAnimation(Size %d Capacity %d)", then each frame under "[%d]".
    void dump() const;

private:
    std::vector<std::unique_ptr<geF3vArray>> m_frames;
};
