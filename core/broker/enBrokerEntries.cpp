/*
 * Finds and makes the pages that hold the broker's entries. Only reach makes a page or raises the
 * count; the find functions leave the store as it is.
 */
#include "core/broker/enBrokerEntries.h"

enXmlData& enBrokerEntries::reach(std::size_t id)
{
    // The high bits pick the page and the low six the slot: id 200 is page 3, slot 8.
    const std::size_t pageIndex = id >> kPageBits;
    // Growing moves only the page pointers, so references to entries stay valid.
    if (pageIndex >= m_pages.size())
        m_pages.resize(pageIndex + 1);
    std::unique_ptr<Page>& page = m_pages[pageIndex];
    if (!page)
        page = std::make_unique<Page>();
    if (id >= m_count)
        m_count = id + 1;
    return (*page)[id & (kPageEntries - 1)];
}

const enXmlData* enBrokerEntries::find(std::size_t id) const
{
    if (id >= m_count)
        return nullptr;
    if (const Page* page = pageOf(id))
        return &(*page)[id & (kPageEntries - 1)];
    static const enXmlData* const unused = new enXmlData;
    return unused;
}

enXmlData* enBrokerEntries::findMade(std::size_t id)
{
    Page* page = pageOf(id);
    return page != nullptr ? &(*page)[id & (kPageEntries - 1)] : nullptr;
}

enBrokerEntries::Page* enBrokerEntries::pageOf(std::size_t id) const
{
    const std::size_t pageIndex = id >> kPageBits;
    return pageIndex < m_pages.size() ? m_pages[pageIndex].get() : nullptr;
}

void enBrokerEntries::clear()
{
    m_pages.clear();
    m_count = 0;
}
