/*
 * Checks that the shared argument list keeps its own copies, in order, and can be emptied.
 */
#include "core/text/enCommandLine.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(enCommandLine, HoldsOwnCopiesOfTheArgumentsInOrder)
{
    enCommandLine& arguments = enCommandLine::instance();
    // The instance outlives a single test, so it is emptied before and after use.
    arguments.clear();
    std::string host = "-host";
    arguments.add(host.c_str());
    arguments.add("name with blanks");
    arguments.add(nullptr);
    // Changing the source after add shows that the list does not point into it.
    host = "changed";

    ASSERT_EQ(arguments.getCount(), 3);
    EXPECT_STREQ(arguments.get(0), "-host");
    EXPECT_STREQ(arguments.get(1), "name with blanks");
    EXPECT_STREQ(arguments.get(2), "");
    EXPECT_EQ(&enCommandLine::instance(), &arguments);

    arguments.clear();
    EXPECT_EQ(arguments.getCount(), 0);
}
}
