// The draw deck's promises (each card once a cycle, one engine random draw a
// reshuffle, the shuffled order's last card first, a uniform shuffle) and
// the race-music rotation built on it.

#include "game/race/player/gaDrawDeck.h"

#include "core/sim/enRandom.h"
#include "game/race/player/gaMusicJukebox.h"
#include "game/race/player/gaPlayerState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace
{
// The first empty draw fails the test and ends the loop, so the result can be shorter than count.
// When reshuffles is given, its entries match the returned cards one for one.
std::vector<std::int32_t> drawAll(gaDrawDeck& deck, int count, std::vector<bool>* reshuffles = nullptr)
{
    std::vector<std::int32_t> cards;
    for (int i = 0; i < count; ++i)
    {
        const std::optional<gaDrawDeck::Draw> drawn = deck.draw();
        EXPECT_TRUE(drawn.has_value());
        if (!drawn)
            break;
        cards.push_back(drawn->card);
        if (reshuffles != nullptr)
            reshuffles->push_back(drawn->reshuffled);
    }
    return cards;
}

// Takes its argument by value, so the caller's drawing order survives the sort.
std::vector<std::int32_t> sorted(std::vector<std::int32_t> cards)
{
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The seed the next reshuffle will take, from a copy of the engine's generator.
std::uint32_t nextSeed(enRandom& copy) { return static_cast<std::uint32_t>(copy.getIntRange(0, 65535)); }
} // namespace

TEST(gaDrawDeckTest, EveryCardComesOnceACycleAndEachReshuffleTakesOneRandomDraw)
{
    gaDrawDeck deck;
    for (const std::int32_t card : {3, 9, 4, 11, 7})
        deck.add(card);

    for (int cycle = 0; cycle < 3; ++cycle)
    {
        SCOPED_TRACE(cycle);
        // Copied before the cycle's first draw, which is the one that reshuffles. Moving the copy
        // on by one draw of the same range gives the state the engine must end in; a second draw,
        // or none, would leave the two apart.
        enRandom expected = enRandom::instance();
        expected.getIntRange(0, 65535);
        std::vector<bool> reshuffles;
        const std::vector<std::int32_t> cards = drawAll(deck, 5, &reshuffles);
        EXPECT_EQ(sorted(cards), (std::vector<std::int32_t>{3, 4, 7, 9, 11}));
        // Only the first draw of a cycle finds the pile empty, so only that one reports a
        // reshuffle.
        EXPECT_EQ(reshuffles, (std::vector<bool>{true, false, false, false, false}));
        EXPECT_EQ(enRandom::instance().getState(), expected.getState()) << "one draw for the cycle";
        // After the fifth draw every card is back in the pool and the pile is used up, which is
        // what makes the next cycle start with a reshuffle.
        EXPECT_EQ(deck.poolSize(), 5u);
        EXPECT_EQ(deck.pileSize(), 0u);
    }
}

// The pile is the shuffled pool, drawn from its end; the next cycle shuffles
// the pool as the cards came back to it, in drawing order.
TEST(gaDrawDeckTest, TheShuffledOrdersLastCardComesFirst)
{
    gaDrawDeck deck;
    std::vector<std::int32_t> pool{10, 20, 30, 40, 50, 60};
    for (const std::int32_t card : pool)
        deck.add(card);

    // Copied once for both cycles, so the second seed follows the first just as the engine's own
    // draws do.
    enRandom random = enRandom::instance();
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        SCOPED_TRACE(cycle);
        std::vector<std::int32_t> expected = pool;
        gaDrawDeck::shuffle(expected, nextSeed(random));
        // Drawing from the end means a shuffled order ending in 30, 50 comes out as 50, 30 and so
        // on, hence the reversal.
        std::reverse(expected.begin(), expected.end());
        const std::vector<std::int32_t> cards = drawAll(deck, 6);
        EXPECT_EQ(cards, expected);
        // The second shuffle works on the cards in the order they were drawn, so the expected pool
        // has to be carried over in that order.
        pool = cards;
    }
}

TEST(gaDrawDeckTest, TheShuffleIsAUniformPermutationThatASeedRepeats)
{
    std::map<std::vector<std::int32_t>, int> orders;
    constexpr int kSeeds = 6000;
    // The seeds are fixed, 0 to 5999, so the counts are the same on each run and the tolerance
    // below cannot fail by chance.
    for (std::uint32_t seed = 0; seed < kSeeds; ++seed)
    {
        std::vector<std::int32_t> cards{1, 2, 3};
        gaDrawDeck::shuffle(cards, seed);
        ++orders[cards];
    }
    ASSERT_EQ(orders.size(), 6u) << "every order of three cards, and only those";
    for (const auto& [order, count] : orders)
    {
        EXPECT_EQ(sorted(order), (std::vector<std::int32_t>{1, 2, 3}));
        // Each order is expected 1000 times, give or take 200, so counts from 800 to 1200 pass.
        EXPECT_NEAR(count, kSeeds / 6, kSeeds / 6 / 5) << order[0] << order[1] << order[2];
    }

    std::vector<std::int32_t> once{5, 6, 7, 8, 9, 10, 11};
    std::vector<std::int32_t> again = once;
    gaDrawDeck::shuffle(once, 40000);
    gaDrawDeck::shuffle(again, 40000);
    EXPECT_EQ(once, again);
    std::vector<std::int32_t> empty;
    gaDrawDeck::shuffle(empty, 1);
    EXPECT_TRUE(empty.empty());
}

TEST(gaDrawDeckTest, AnEmptyDeckGivesNoCardAndDrawsNoRandomNumber)
{
    gaDrawDeck deck;
    const std::int32_t state = enRandom::instance().getState();
    EXPECT_FALSE(deck.draw().has_value());
    EXPECT_EQ(enRandom::instance().getState(), state);

    deck.add(1);
    deck.add(2);
    // One of the two cards stays undrawn, so the reset meets a partly used pile as well as a pool.
    ASSERT_TRUE(deck.draw().has_value());
    deck.reset();
    EXPECT_EQ(deck.poolSize() + deck.pileSize(), 0u);
    EXPECT_FALSE(deck.draw().has_value()) << "the reset emptied the pile too";
}

TEST(gaMusicJukeboxTest, EveryFourRacesPlayTheFourTracksOnceAndTheResetStartsAFreshRotation)
{
    gaMusicJukebox& jukebox = gaMusicJukebox::instance();
    // The jukebox is a single shared object; without this reset, tracks played earlier could leave
    // it in the middle of a rotation.
    jukebox.reset();
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        std::vector<std::int32_t> tracks;
        for (int race = 0; race < 4; ++race)
            tracks.push_back(jukebox.nextTrack());
        EXPECT_EQ(sorted(tracks), (std::vector<std::int32_t>{8, 10, 14, 26}));
    }
    for (const std::int32_t track : {8, 10, 14, 26})
        EXPECT_NE(std::string(gaPlayerState::getMusicTrackName(track)), "") << track;

    // Half a rotation played, then a reset: the next four are all four again.
    jukebox.nextTrack();
    jukebox.nextTrack();
    jukebox.reset();
    std::vector<std::int32_t> tracks;
    for (int race = 0; race < 4; ++race)
        tracks.push_back(jukebox.nextTrack());
    // Had the reset kept the old rotation, these four would be its last two tracks and two of the
    // next cycle, which could repeat a track.
    EXPECT_EQ(sorted(tracks), (std::vector<std::int32_t>{8, 10, 14, 26}));
}
