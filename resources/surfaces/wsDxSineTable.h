#pragma once
// The surfaces' sine: 4096 steps of one turn, looked up by truncating the
// angle, so animated surfaces give the same values on every machine. Built
// once on first use and kept until the program ends.

#include <array>

class wsDxSineTable
{
public:
    static constexpr int kSize = 4096;

    // Builds the table when it is not built yet.
    static void buildSineTable();
    static float sinT(float radians);
    static float cosT(float radians);

private:
    static int step(float radians);
    static const std::array<float, kSize>& table();
};
