/*
 * Checks the holder count through a bare subclass: raising, lowering, copying, and the abort on
 * destroying a held object.
 */
#include "core/memory/enRefCounted.h"

#include <gtest/gtest.h>

namespace
{
struct Shared : enRefCounted
{
};

TEST(enRefCounted, CountsHoldersAndACopyStartsUnheld)
{
    Shared shared;
    shared.addRef();
    shared.addRef();
    EXPECT_EQ(shared.count, 2);
    {
        const Shared copy(shared);
        EXPECT_EQ(copy.count, 0);
    }
    // Both holders must let go here, or shared's destructor would abort the test at the end of the
    // scope.
    shared.release();
    shared.release();
    EXPECT_EQ(shared.count, 0);
}

TEST(enRefCountedDeathTest, DestroyingAHeldObjectReportsItAndEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Shared shared;
            shared.addRef();
        },
        "enRefCounted: Fatal - object .* destroyed while it has 1 holders");
}
}
