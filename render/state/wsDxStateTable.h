#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "platform/d3d8/d3dResult.h"
#include "render/state/wsDxCacheSwitches.h"
#include "render/state/wsDxRestoreLists.h"

// The table behind each list-keeping part of the state cache: the cached
// values with their marks and restore lists, and the one set rule they share
// (list, mark, filter, store, forward). Values compare word by word.
template <class Value>
class wsDxStateTable
{
    static_assert(std::is_trivially_copyable_v<Value>);

public:
    // levels: the restore level of every entry.
    wsDxStateTable(wsDxCacheSwitches& switches, std::vector<std::uint8_t> levels)
        : m_switches(switches), m_lists(std::move(levels)), m_values(m_lists.size())
    {
    }

    // The set of the draw contract; send forwards the value to the device.
    template <class Send>
    d3dResult set(std::uint16_t index, const Value& value, Send&& send)
    {
        m_lists.touch(index, m_switches.markOfSets);
        if (m_switches.filter && std::memcmp(&m_values[index], &value, sizeof value) == 0)
        {
            return d3dError::Ok;
        }
        m_values[index] = value;
        return send();
    }

    void closeLevel(int level) { m_lists.closeLevel(level); }

    // Sets every stale entry back to its default with mark 0 (restore(index)
    // makes the set), then lets sets mark entries current again.
    template <class Restore>
    void restoreAll(Restore&& restore)
    {
        m_switches.markOfSets = wsDxRestoreLists::Default;
        m_lists.restoreStale(restore);
        m_switches.markOfSets = wsDxRestoreLists::Current;
    }

    const Value& value(std::size_t index) const { return m_values[index]; }
    const wsDxRestoreLists& lists() const { return m_lists; }

private:
    wsDxCacheSwitches& m_switches;
    wsDxRestoreLists m_lists;
    std::vector<Value> m_values;
};
