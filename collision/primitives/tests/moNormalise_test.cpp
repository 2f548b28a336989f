// The collision rule for normalising, next to the engine's own.

#include "collision/primitives/moNormalise.h"

#include <gtest/gtest.h>

namespace
{

TEST(moNormaliseTest, ShortVectorsBecomeZeroUnderTheCollisionRuleOnly)
{
    const geF3v tiny{0.0000009f, 0, 0};
    EXPECT_EQ(moNormalise(tiny), geF3v::zero);
    // The engine's rule tests the squared length against 2^-23 instead and
    // gives zero for a length of 0.0003, which the collision rule keeps.
    const geF3v small{0.0003f, 0, 0};
    EXPECT_EQ(normalised(small), geF3v::zero);
    EXPECT_EQ(moNormalise(small), geF3v::unitX);
    EXPECT_EQ(moNormalise({0, 3, 4}), (geF3v{0, 0.6f, 0.8f}));
    EXPECT_EQ(moUnitCross({2, 0, 0}, {0, 3, 0}), geF3v::unitZ);
    EXPECT_EQ(moUnitCross({0.001f, 0, 0}, {0, 0.0009f, 0}), geF3v::zero);
}

} // namespace
