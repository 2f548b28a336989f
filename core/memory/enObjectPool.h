#pragma once
// Recycling store for the small records that collision and physics make
// and drop every step. Records handed out in a pass stay in use until the
// next recycleAll moves them all back to the free list; memory grows to the
// largest number ever in use at once and returns to the heap only at exit.
// Main thread only, no locks.

#include <cstddef>
#include <deque>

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
        Record* record;
        if (m_free.empty())
        {
            record = new Record();
        }
        else
        {
            record = m_free.back();
            m_free.pop_back();
        }
        m_inUse.push_back(record);
        return record;
    }

    // Moves every record in use back to the free list, newest first, so the
    // first record of the pass is handed out first in the next one.
    void recycleAll()
    {
        while (!m_inUse.empty())
        {
            Record* record = m_inUse.back();
            m_inUse.pop_back();
            Reset()(*record);
            m_free.push_back(record);
        }
    }

    void purgeFree() override { purge(m_free); }
    void purgeInUse() override { purge(m_inUse); }

    std::size_t freeCount() const { return m_free.size(); }
    std::size_t inUseCount() const { return m_inUse.size(); }

private:
    static void purge(std::deque<Record*>& list)
    {
        while (!list.empty())
        {
            delete list.back();
            list.pop_back();
        }
        std::deque<Record*>().swap(list);
    }

    std::deque<Record*> m_free;
    std::deque<Record*> m_inUse;
};
