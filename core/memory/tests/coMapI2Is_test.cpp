// The integer-list map's dump: one line per bucket, absent buckets empty,
// a stored -1 ending its bucket's line.

#include "core/memory/coMapI2Is.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

TEST(coMapI2IsTest, DumpWritesEveryBucketUpToItsEndMarker)
{
    coMapI2Is map;
    map.init(3);
    map.add(0, 5);
    map.add(0, 12345);
    map.add(2, 7);
    map.add(2, -1);
    map.add(2, 9);

    enLogCapture log;
    map.dump();

    EXPECT_EQ(log.text(), "coMapI2Is:\n"
                          "{\n"
                          "  [   0] 5 12345 \n"
                          "  [   1] \n"
                          "  [   2] 7 \n"
                          "}\n");
}
