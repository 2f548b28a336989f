#pragma once

#include <cstdint>
#include <vector>

// The marks of one part of the state cache and the lists that say which of its
// states to put back to their defaults. Every state has a fixed restore level
// (0, 1 or 2); per level a current list holds the states set since the level
// was last closed, a stale list those due to go back to their defaults.
// Closing and restoring walk only these short lists, never the whole part.
class wsDxRestoreLists
{
public:
    enum Mark : std::uint8_t
    {
        Default = 0, // holds its default, or was written while defaults were written
        Stale = 1,   // changed by an earlier draw; due to go back to its default
        Current = 2, // set since its level was last closed
    };

    static constexpr int kLevels = 3;

    // levels: the restore level of every state, by index.
    explicit wsDxRestoreLists(std::vector<std::uint8_t> levels);

    // Steps 1 and 2 of a set: a state that the current set mark makes current
    // joins the current list of its level once; then it takes the mark.
    void touch(std::uint16_t index, std::uint8_t setMark)
    {
        if (setMark == Current && m_marks[index] != Current)
        {
            m_current[m_levels[index]].push_back(index);
        }
        m_marks[index] = setMark;
    }

    // Drops from the level's stale list what was set again, then moves its
    // current list there, marking those states stale.
    void closeLevel(int level);

    // Calls restore(index) for every state still marked stale in the stale
    // lists of levels 0, 1 and 2 in turn, and empties those lists. restore must
    // give the state a mark other than Current (it sets the default with mark 0).
    template <class Restore>
    void restoreStale(Restore&& restore)
    {
        for (std::vector<std::uint16_t>& stale : m_stale)
        {
            for (std::uint16_t index : stale)
            {
                if (m_marks[index] == Stale)
                {
                    restore(index);
                }
            }
            stale.clear();
        }
    }

    std::uint8_t mark(std::uint16_t index) const { return m_marks[index]; }
    std::size_t size() const { return m_marks.size(); }
    const std::vector<std::uint16_t>& currentList(int level) const { return m_current[level]; }
    const std::vector<std::uint16_t>& staleList(int level) const { return m_stale[level]; }

private:
    std::vector<std::uint8_t> m_levels;
    std::vector<std::uint8_t> m_marks;
    std::vector<std::uint16_t> m_current[kLevels];
    std::vector<std::uint16_t> m_stale[kLevels];
};
