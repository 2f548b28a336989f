#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// A shuffled draw pile of ints: every card comes once, in shuffled order,
// before any comes again. Cards wait in the pool; when the draw pile is
// empty the pool is shuffled into it, and each drawn card goes back to the
// pool. A reshuffle takes one draw from the engine's random generator and
// nothing else, so a run that repeats the generator's draws repeats its
// line-ups and music. Made by its users; main thread only (it draws from the
// shared enRandom).
class gaDrawDeck
{
public:
    struct Draw
    {
        std::int32_t card = 0;
        bool reshuffled = false; // the pool was shuffled into the pile for this card
    };

    // Puts a card into the pool, to join the next shuffle.
    void add(std::int32_t card) { m_pool.push_back(card); }
    // The next card: the last of the pile, after shuffling the pool into an
    // empty pile. Nothing when the deck holds no card at all.
    std::optional<Draw> draw();
    // Empties the pool and the pile.
    void reset();

    std::size_t poolSize() const { return m_pool.size(); }
    std::size_t pileSize() const { return m_pile.size(); }

    // A uniform shuffle of the cards, the same on every platform for one
    // seed: the standard shuffle's order differs between libraries.
    static void shuffle(std::vector<std::int32_t>& cards, std::uint32_t seed);

private:
    std::vector<std::int32_t> m_pool;
    std::vector<std::int32_t> m_pile;
};
