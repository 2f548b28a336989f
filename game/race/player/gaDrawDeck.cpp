/*
 * Deals cards by moving them between two vectors: a draw takes the last card of the pile and puts
 * it straight into the pool, and an empty pile is refilled by a seeded shuffle of the pool.
 */
#include "game/race/player/gaDrawDeck.h"

#include "core/sim/enRandom.h"

#include <random>

namespace
{
// The seed a reshuffle draws from the engine's generator: [0, 65535).
constexpr std::int32_t kSeedLow = 0;
constexpr std::int32_t kSeedHigh = 65535;

// Uniform in [0, bound), bound > 0, without the modulo's bias: the standard
// distributions, like the shuffle, are each library's own.
std::uint32_t below(std::mt19937& generator, std::uint32_t bound)
{
    constexpr std::uint64_t kRange = std::uint64_t{1} << 32;
    // With bound 3, 2^32 leaves remainder 1, so the limit is 4294967295 and just that one top
    // value is drawn again; the rest split evenly over 0, 1 and 2.
    const std::uint64_t limit = kRange - kRange % bound;
    std::uint64_t value = generator();
    while (value >= limit)
        value = generator();
    return static_cast<std::uint32_t>(value % bound);
}
} // namespace

void gaDrawDeck::shuffle(std::vector<std::int32_t>& cards, std::uint32_t seed)
{
    std::mt19937 generator(seed);
    // Stops at 2, so below never gets a bound of 0, and a deck of one card or none stays as it is.
    for (std::size_t i = cards.size(); i > 1; --i)
    {
        const std::size_t j = below(generator, static_cast<std::uint32_t>(i));
        std::swap(cards[i - 1], cards[j]);
    }
}

std::optional<gaDrawDeck::Draw> gaDrawDeck::draw()
{
    Draw result;
    if (m_pile.empty())
    {
        if (m_pool.empty())
            return std::nullopt;
        const std::int32_t seed = enRandom::instance().getIntRange(kSeedLow, kSeedHigh);
        shuffle(m_pool, static_cast<std::uint32_t>(seed));
        m_pile.insert(m_pile.end(), m_pool.begin(), m_pool.end());
        m_pool.clear();
        result.reshuffled = true;
    }
    result.card = m_pile.back();
    m_pile.pop_back();
    m_pool.push_back(result.card);
    return result;
}

void gaDrawDeck::reset()
{
    m_pool.clear();
    m_pile.clear();
}
