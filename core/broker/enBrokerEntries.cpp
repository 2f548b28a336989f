#include "core/broker/enBrokerEntries.h"

enXmlData& enBrokerEntries::at(std::size_t id)
{
    const std::size_t pageIndex = id >> kPageBits;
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
    const Page* page = m_pages[id >> kPageBits].get();
    if (page == nullptr)
    {
        static const enXmlData* const unused = new enXmlData;
        return unused;
    }
    return &(*page)[id & (kPageEntries - 1)];
}

enXmlData* enBrokerEntries::findMade(std::size_t id)
{
    const std::size_t pageIndex = id >> kPageBits;
    if (pageIndex >= m_pages.size() || !m_pages[pageIndex])
        return nullptr;
    return &(*m_pages[pageIndex])[id & (kPageEntries - 1)];
}

void enBrokerEntries::clear()
{
    m_pages.clear();
    m_count = 0;
}
