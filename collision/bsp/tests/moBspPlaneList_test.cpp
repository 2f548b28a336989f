// A plane list keeps its own copies, in order.

#include "collision/bsp/moBspPlaneList.h"

#include <gtest/gtest.h>

namespace
{

TEST(moBspPlaneListTest, AppendCopiesEveryFieldInOrder)
{
    moBspPlaneList list;
    EXPECT_EQ(list.count(), 0);
    moBspPlane plane{{0, 1, 0}, -2.5f, 6};
    list.append(plane);
    // The caller's plane changes after each append, so entry 0 must still read face 6 and entry 1
    // distance -2.5; both checks would fail if the list only pointed at it.
    plane.faceId = 7;
    list.append(plane);
    plane.distance = 9.0f;
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).normal, (geF3v{0, 1, 0}));
    EXPECT_EQ(list.at(0).distance, -2.5f);
    EXPECT_EQ(list.at(0).faceId, 6);
    EXPECT_EQ(list.at(1).faceId, 7);
    EXPECT_EQ(list.at(1).distance, -2.5f);
}

} // namespace
