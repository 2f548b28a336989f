// Interning names by text against an open-addressing hash map from text to
// id, the structure a C++ developer reaches for (absl::flat_hash_map is not
// packaged, so the peer is written here: linear probing, at most half full).

#include "benchSupport.h"

#include "core/text/enNameManager.h"

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace
{
// Each iteration gives an empty table every name once, which inserts them, then looks up a million
// random ones that are all present. internRun is a template over the table, so the engine's
// manager and PeerNameMap go through identical calls on the same prepared Workload. Making and
// destroying the table happen with the clock stopped.
constexpr int kLookups = 1000000;

class PeerNameMap
{
public:
    PeerNameMap() : m_slots(kInitialSlots) {}

    // Ids count up from 0 in order of first appearance, and a known text returns its earlier id.
    // The mask stands in for a modulo, which works only while the slot count is a power of two.
    // Probing ends because at least half the slots are empty.
    std::int32_t getId(const char* text)
    {
        const std::string_view key(text);
        const std::size_t hash = std::hash<std::string_view>()(key);
        std::size_t at = hash & (m_slots.size() - 1);
        for (;; at = (at + 1) & (m_slots.size() - 1))
        {
            Slot& slot = m_slots[at];
            if (slot.id < 0)
                break;
            // Comparing the stored hash first avoids most text comparisons between different
            // names.
            if (slot.hash == hash && m_texts[std::size_t(slot.id)] == key)
                return slot.id;
        }
        const auto id = static_cast<std::int32_t>(m_texts.size());
        m_texts.emplace_back(key);
        m_slots[at] = {hash, id};
        // With 1,024 slots the 513th name triggers growth, as 1,026 exceeds 1,024.
        if (m_texts.size() * 2 > m_slots.size())
            grow();
        return id;
    }

private:
    static constexpr std::size_t kInitialSlots = 1024;
    struct Slot
    {
        std::size_t hash = 0;
        std::int32_t id = -1;
    };

    // Slots are placed again from their stored hashes, and ids stay as they were. Hash 1500 sits
    // at 476 among 1,024 slots and moves to 1500 among 2,048. Texts are already distinct, so any
    // free slot will do.
    void grow()
    {
        std::vector<Slot> old(m_slots.size() * 2);
        old.swap(m_slots);
        for (const Slot& slot : old)
        {
            if (slot.id < 0)
                continue;
            std::size_t at = slot.hash & (m_slots.size() - 1);
            while (m_slots[at].id >= 0)
                at = (at + 1) & (m_slots.size() - 1);
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    std::vector<std::string> m_texts;
};

struct Workload
{
    std::vector<std::string> names;
    std::vector<int> lookups; // indices into names
};

const Workload& workload(int count)
{
    static std::map<int, Workload> made;
    // A new count gets an empty entry, which is filled once. Map references survive later
    // insertions, so returned workloads stay valid.
    Workload& work = made[count];
    if (work.names.empty())
    {
        benchRandom random(7);
        for (int i = 0; i < count; ++i)
            work.names.push_back("Race/Stage" + std::to_string(random.below(64)) + "/Egg" + std::to_string(i));
        for (int i = 0; i < kLookups; ++i)
            work.lookups.push_back(int(random.below(std::uint32_t(count))));
    }
    return work;
}

template <class Table>
void internRun(benchmark::State& state, int count)
{
    const Workload& work = workload(count);
    for (auto _ : state)
    {
        state.PauseTiming();
        auto table = std::make_unique<Table>();
        state.ResumeTiming();
        // 64 bits are needed: a million ids averaging 50,000 add up to 50 billion. Using the sum
        // also keeps the calls from being optimised away.
        std::int64_t sum = 0;
        for (const std::string& name : work.names)
            sum += table->getId(name.c_str());
        for (int index : work.lookups)
            sum += table->getId(work.names[std::size_t(index)].c_str());
        benchmark::DoNotOptimize(sum);
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (count + kLookups));
}

const bool registered = [] {
    for (int count : {10000, 40000, 100000})
    {
        const std::string name = "names_intern_" + std::to_string(count) + "_then_1M_lookups";
        benchAdd(name + "/korlan", internRun<enNameManager>, count);
        benchAdd(name + "/peer:open_addressing", internRun<PeerNameMap>, count);
    }
    return true;
}();
}
