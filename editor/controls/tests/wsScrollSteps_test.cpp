/*
 * Applies requests to position 50 and compares the unclamped result.
 */
#include "editor/controls/wsScrollSteps.h"

#include <gtest/gtest.h>

namespace
{

TEST(wsScrollStepsTest, LinesPagesAndTheThumbMoveThePosition)
{
    struct Case
    {
        bool vertical;
        win32::WParam request;
        int thumb;
        std::optional<int> expected;
    };
    using namespace win32::scroll;
    // Page up gives -50, so nothing is clamped here. The thumb ignores the old position: 2345 / 10
    // drops its remainder and gives 234. Request 8 is no step and gives no position.
    for (const Case& c : {Case{true, lineUp, 0, 49}, Case{true, lineDown, 0, 51}, Case{false, lineUp, 0, 40},
                          Case{false, lineDown, 0, 60}, Case{true, pageUp, 0, -50}, Case{false, pageDown, 0, 150},
                          Case{true, thumbTrack, 10000, 1000}, Case{false, thumbPosition, 2345, 234},
                          Case{true, 8, 0, std::nullopt}})
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.request << " " << c.thumb);
        EXPECT_EQ(wsScrollSteps::apply(50, win32::packScroll(c.request, c.thumb), c.vertical), c.expected);
    }
}

} // namespace
