/*
 * Supplies the sums for blending poses and copies a pose's first sixteen values to and from a
 * matrix. scale and add skip the fourth components, so a blended pose needs setFourthColumn before
 * its transform is used.
 */
#include "game/race/ghost/gaSplineSample.h"

#include <cstring>

void gaSplineSample::scale(float factor)
{
    for (int i = 0; i < kValueCount; ++i)
    {
        if (!isFourthComponent(i))
            values[i] *= factor;
    }
}

void gaSplineSample::add(const gaSplineSample& other)
{
    for (int i = 0; i < kValueCount; ++i)
    {
        if (!isFourthComponent(i))
            values[i] += other.values[i];
    }
}

geF44m gaSplineSample::transform() const
{
    geF44m m;
    std::memcpy(m.m, values.data(), sizeof(m.m));
    return m;
}

void gaSplineSample::setTransform(const geF44m& transform)
{
    std::memcpy(values.data(), transform.m, sizeof(transform.m));
}

void gaSplineSample::setFourthColumn()
{
    values[3] = 0.0f;
    values[7] = 0.0f;
    values[11] = 0.0f;
    values[15] = 1.0f;
}
