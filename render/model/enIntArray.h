#pragma once

#include <cstdint>
#include <memory>

// A fixed-size array of integers, sized once by init: the compiled-model
// reader fills it by index, and a store outside the array is dropped, so a
// corrupt index in a file cannot write past it. Reads outside give 0.
class enIntArray
{
public:
    // n integers of 0; a size below 1 gives an empty array.
    void init(int n);
    void setAt(int index, std::int32_t value);
    std::int32_t getAt(int index) const;
    int getSize() const { return m_size; }

private:
    std::unique_ptr<std::int32_t[]> m_values;
    int m_size = 0;
};
