// Owned objects that are open, and the closed ones waiting to be destroyed: an
// object that closes itself from inside its own message handling lives until
// the list's next clean-up, after that handling has returned. One whose
// opening still runs (a modal panel inside it) is kept for a later clean-up.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

template <class T>
class wsOpenList
{
public:
    T* add(std::unique_ptr<T> object)
    {
        m_open.push_back(std::move(object));
        return m_open.back().get();
    }
    // -1 when the object is not open.
    int indexOf(const T* object) const
    {
        const auto found = std::find_if(m_open.begin(), m_open.end(),
                                        [&](const auto& held) { return held.get() == object; });
        return found == m_open.end() ? -1 : static_cast<int>(found - m_open.begin());
    }
    // An open object joins the closed ones.
    void retire(const T* object)
    {
        const int index = indexOf(object);
        if (index < 0)
            return;
        m_closed.push_back(std::move(m_open[static_cast<std::size_t>(index)]));
        m_open.erase(m_open.begin() + index);
    }
    void destroyClosed()
    {
        std::erase_if(m_closed, [](const auto& object) { return !object->isOpening(); });
    }
    T* at(int index) const
    {
        return index >= 0 && index < openCount() ? m_open[static_cast<std::size_t>(index)].get() : nullptr;
    }
    int openCount() const { return static_cast<int>(m_open.size()); }

private:
    std::vector<std::unique_ptr<T>> m_open;
    std::vector<std::unique_ptr<T>> m_closed;
};
