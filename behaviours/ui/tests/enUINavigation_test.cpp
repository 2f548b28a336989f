/*
 * Checks that a navigation record starts with its four directions at 0 and that set() fills them.
 */
#include "behaviours/ui/enUINavigation.h"

#include <gtest/gtest.h>

namespace
{
TEST(enUINavigationTest, StartsWithNoWayOut)
{
    const enUINavigation navigation;
    EXPECT_EQ(navigation.up, 0);
    EXPECT_EQ(navigation.down, 0);
    EXPECT_EQ(navigation.left, 0);
    EXPECT_EQ(navigation.right, 0);
}

TEST(enUINavigationTest, SetTakesUpRightDownLeft)
{
    enUINavigation navigation;
    // The arguments run clockwise from up, so the third is down and the fourth left.
    navigation.set(1, 2, 3, 4);
    EXPECT_EQ(navigation.up, 1);
    EXPECT_EQ(navigation.down, 3);
    EXPECT_EQ(navigation.left, 4);
    EXPECT_EQ(navigation.right, 2);
}
}
