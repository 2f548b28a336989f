#pragma once
// Hands out resource handles: positive 32-bit numbers, 0 meaning none. A
// freed handle is given out again before a new number is used (the most
// recently freed first), so handle numbers stay small and dense.
#include <cstdint>
#include <vector>

class enHandleTable
{
public:
    std::uint32_t allocate();
    void free(std::uint32_t handle);
    std::uint32_t highest() const { return m_highest; }

private:
    std::uint32_t m_highest = 0;
    std::vector<std::uint32_t> m_freed;
};
