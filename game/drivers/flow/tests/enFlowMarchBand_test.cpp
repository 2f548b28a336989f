#include "game/drivers/flow/enFlowMarchBand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{
// The rule read plainly: a list scanned from the front for the first entry
// whose key exceeds the new key minus the tie window.
class PlainBand
{
public:
    void insert(int cell, double key)
    {
        auto at = m_entries.begin();
        while (at != m_entries.end() && !(at->key > key - enFlowMarchBand::kTieWindow))
            ++at;
        m_entries.insert(at, {key, cell});
    }
    void remove(int cell)
    {
        for (auto at = m_entries.begin(); at != m_entries.end(); ++at)
            if (at->cell == cell)
            {
                m_entries.erase(at);
                return;
            }
    }
    int takeFirst()
    {
        const int cell = m_entries.front().cell;
        m_entries.erase(m_entries.begin());
        return cell;
    }
    std::vector<int> order() const
    {
        std::vector<int> cells;
        for (const Entry& entry : m_entries)
            cells.push_back(entry.cell);
        return cells;
    }

private:
    struct Entry
    {
        double key;
        int cell;
    };
    std::vector<Entry> m_entries;
};

TEST(enFlowMarchBand, KeysComeOutInOrderAndALaterNearTieFirst)
{
    enFlowMarchBand band(6);
    band.insert(0, 3.0);
    band.insert(1, 1.0);
    band.insert(2, 2.0);
    band.insert(3, 2.0);              // equal: before the earlier one
    band.insert(4, 2.0 + 0.0000009);  // within the window above: before both
    band.insert(5, 1.0 - 0.0000011);  // smaller by more than the window: first
    EXPECT_EQ(band.order(), (std::vector<int>{5, 1, 4, 3, 2, 0}));
    EXPECT_EQ(band.size(), 6u);

    band.remove(4);
    EXPECT_FALSE(band.contains(4));
    EXPECT_EQ(band.takeFirst(), 5);
    EXPECT_EQ(band.takeFirst(), 1);
    EXPECT_EQ(band.takeFirst(), 3);
    EXPECT_EQ(band.takeFirst(), 2);
    EXPECT_EQ(band.takeFirst(), 0);
    EXPECT_TRUE(band.empty());
    EXPECT_EQ(band.size(), 0u);
}

TEST(enFlowMarchBand, FollowsThePlainRuleOnRandomWork)
{
    // Keys on a grid finer than the tie window, so near ties, equal keys and
    // entries out of strict order all happen; NaN keys now and then.
    constexpr int kCells = 300;
    for (unsigned seed = 1; seed <= 20; ++seed)
    {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> cellOf(0, kCells - 1);
        std::uniform_int_distribution<int> step(0, 40);
        std::uniform_int_distribution<int> action(0, 9);
        enFlowMarchBand band(kCells);
        PlainBand plain;
        for (int operation = 0; operation < 3000; ++operation)
        {
            const int what = action(random);
            const int cell = cellOf(random);
            if (what < 5 && !band.contains(cell))
            {
                const double key = what == 0 && seed % 4 == 0 ? std::numeric_limits<double>::quiet_NaN()
                                                             : 1.0 + step(random) * 0.0000004;
                band.insert(cell, key);
                plain.insert(cell, key);
            }
            else if (what < 8 && band.contains(cell))
            {
                band.remove(cell);
                plain.remove(cell);
            }
            else if (!band.empty())
            {
                ASSERT_EQ(band.takeFirst(), plain.takeFirst()) << "operation " << operation;
            }
            ASSERT_EQ(band.order(), plain.order()) << "operation " << operation;
        }
    }
}

} // namespace
