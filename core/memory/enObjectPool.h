#pragma once
// Recycling store for the small records that collision and physics make
// and drop every step. Records handed out in a pass stay in use until the
// next recycleAll moves them all back to the free list; memory grows to the
// largest number ever in use at once and returns to the heap only at exit.
// Main thread only, no locks.

#include <cstddef>
#include <vector>

#include "core/memory/enObjectPoolRegistry.h"

// The base every pool shares: it registers itself when made, and its
// teardown (once, however often asked) destroys every record and leaves the
// registry.
class enObjectPool
{
public:
    enObjectPool(const enObjectPool&) = delete;
    enObjectPool& operator=(const enObjectPool&) = delete;
    virtual ~enObjectPool() = default;

    // Destroy and free every record of the free or the in-use list, last
    // first, then release the list's own storage.
    virtual void purgeFree() = 0;
    virtual void purgeInUse() = 0;

    void teardown();

protected:
    enObjectPool();

private:
    bool m_tornDown = false;
};

// The usual reset for reuse: every field back to its default.
template <class Record>
struct enResetToDefault
{
    void operator()(Record& record) const { record = Record(); }
};

// The pool of one record type. Reset makes a record ready for reuse; a
// type that needs less than its full defaults supplies its own.
template <class Record, class Reset = enResetToDefault<Record>>
class enObjectPoolOf final : public enObjectPool
{
public:
    enObjectPoolOf() = default;
    ~enObjectPoolOf() override { teardown(); }

    // The record freed last, as it is (the caller fills it), or a new record
    // with its type's defaults; it stays in use until recycleAll.
    Record* acquire()
    {
        if (m_inUse == m_records.size())
            addRecord();
        return m_records[m_inUse++];
    }

    // Gives back every record in use, newest first, so the first record of
    // the pass is handed out first in the next one.
    void recycleAll()
    {
        while (m_inUse > 0)
            Reset()(*m_records[--m_inUse]);
    }

    void purgeFree() override
    {
        while (m_records.size() > m_inUse)
        {
            delete m_records.back();
            m_records.pop_back();
        }
        releaseStorageWhenEmpty();
    }
    void purgeInUse() override
    {
        for (std::size_t k = m_inUse; k > 0; --k)
            delete m_records[k - 1];
        m_records.erase(m_records.begin(), m_records.begin() + static_cast<std::ptrdiff_t>(m_inUse));
        m_inUse = 0;
        releaseStorageWhenEmpty();
    }

    std::size_t freeCount() const { return m_records.size() - m_inUse; }
    std::size_t inUseCount() const { return m_inUse; }

private:
    // Out of line: the common path of acquire is then a compare and an index
    // that inlines where records are taken.
    [[gnu::noinline]] void addRecord() { m_records.push_back(new Record()); }
    void releaseStorageWhenEmpty()
    {
        if (m_records.empty())
            std::vector<Record*>().swap(m_records);
    }

    // Every record in the order a pass hands them out: the first m_inUse are
    // in use, the rest free. An index and a vector, not two lists: a test
    // takes and gives back thousands of records a step.
    std::vector<Record*> m_records;
    std::size_t m_inUse = 0;
};
