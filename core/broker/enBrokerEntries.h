#pragma once

#include "core/broker/enXmlData.h"

#include <array>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

// The broker's entries by name id, in pages made when one of their entries
// is first reached: a broker whose paths were named late in a run covers
// every id below them without making an entry for each. Entries never move.
class enBrokerEntries
{
public:
    // The entry of the id; the store then covers it, and its page is made.
    // Inline for the entries already reached: the broker is read this way
    // millions of times a race.
    enXmlData& at(std::size_t id)
    {
        const std::size_t pageIndex = id >> kPageBits;
        if (id < m_count && pageIndex < m_pages.size() && m_pages[pageIndex]) [[likely]]
            return (*m_pages[pageIndex])[id & (kPageEntries - 1)];
        return reach(id);
    }
    // The entry of an id the store covers, else null; an id whose page was
    // never made reads as an empty entry, as one made and never used.
    const enXmlData* find(std::size_t id) const;
    // The entry of the id when its page was made, else null.
    enXmlData* findMade(std::size_t id);
    // One more than the highest id reached since the last clear.
    std::size_t size() const { return m_count; }
    void clear();

    // Calls visit with every entry of the pages made, in id order.
    template <class Visit>
    void forEachMade(Visit&& visit)
    {
        walk(*this, visit);
    }
    template <class Visit>
    void forEachMade(Visit&& visit) const
    {
        walk(*this, visit);
    }

private:
    static constexpr std::size_t kPageBits = 6;
    static constexpr std::size_t kPageEntries = std::size_t{1} << kPageBits;
    using Page = std::array<enXmlData, kPageEntries>;

    template <class Self, class Visit>
    static void walk(Self& self, Visit& visit)
    {
        using Entry = std::conditional_t<std::is_const_v<Self>, const enXmlData, enXmlData>;
        for (const std::unique_ptr<Page>& page : self.m_pages)
            if (page)
                for (Entry& entry : *page)
                    visit(entry);
    }
    // at() for an id beyond the store or on a page not made yet.
    enXmlData& reach(std::size_t id);
    // The page of the id, or null when it was never made.
    Page* pageOf(std::size_t id) const;

    std::vector<std::unique_ptr<Page>> m_pages;
    std::size_t m_count = 0;
};
