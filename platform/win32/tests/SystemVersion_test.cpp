/*
 * Checks that the reported system version can be replaced for a scope, that overrides nest, and
 * that an override holding no version makes the query fail.
 */
#include "platform/win32/SystemVersion.h"

#include <gtest/gtest.h>

namespace win32 {
namespace {

TEST(SystemVersion, AnswersAsAnNtSystemUnlessToldOtherwise)
{
    SystemVersion version;
    ASSERT_TRUE(getSystemVersion(version));
    EXPECT_EQ(version.platform, platformId::nt);
    EXPECT_EQ(version, hostSystemVersion);

    const SystemVersion windows95{4, 0, 950, platformId::windows};
    {
        SystemVersionOverride outer(windows95);
        {
            SystemVersionOverride failing(std::nullopt);
            // These values match no version used above, so any write by the failed query would
            // show in the comparison.
            SystemVersion untouched{9, 9, 9, platformId::win32s};
            EXPECT_FALSE(getSystemVersion(untouched));
            EXPECT_EQ(untouched, (SystemVersion{9, 9, 9, platformId::win32s}));
        }
        ASSERT_TRUE(getSystemVersion(version)) << "the outer answer is back";
        EXPECT_EQ(version, windows95);
    }
    ASSERT_TRUE(getSystemVersion(version));
    EXPECT_EQ(version, hostSystemVersion);
}

}  // namespace
}  // namespace win32
