/*
 * Checks that stores and reads outside the array do nothing, before init, after it and after a
 * negative size.
 */
#include "render/model/enIntArray.h"

#include <gtest/gtest.h>

TEST(enIntArray, StoresOnlyInsideTheArray)
{
    enIntArray array;
    EXPECT_EQ(array.getSize(), 0);
    array.setAt(0, 5); // nothing to store into
    EXPECT_EQ(array.getAt(0), 0);

    array.init(3);
    EXPECT_EQ(array.getSize(), 3);
    // Tries 9 at -1 and 13 at 3, both dropped.
    for (int i = -1; i <= 3; ++i)
        array.setAt(i, 10 + i);
    EXPECT_EQ(array.getAt(0), 10);
    EXPECT_EQ(array.getAt(2), 12);
    EXPECT_EQ(array.getAt(-1), 0);
    EXPECT_EQ(array.getAt(3), 0);

    array.init(-4);
    EXPECT_EQ(array.getSize(), 0);
}
