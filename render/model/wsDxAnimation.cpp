/*
 * Frame lookup, release and a log dump; dump reads through frame, so an absent frame prints its
 * index line with nothing under it.
 */
#include "render/model/wsDxAnimation.h"

#include "core/text/enLog.h"

const geF3vArray* wsDxAnimation::frame(int index) const
{
    if (index < 0 || index >= size())
        return nullptr;
    return m_frames[static_cast<std::size_t>(index)].get();
}

void wsDxAnimation::clear()
{
    m_frames.clear();
    // Emptying a vector keeps its storage, so this asks for it back.
    m_frames.shrink_to_fit();
}

void wsDxAnimation::dump() const
{
    logPrintf("wsDxAnimation(Size %d Capacity %d)\n", size(), capacity());
    for (int i = 0; i < size(); ++i)
    {
        logPrintf("[%d]\n", i);
        enLog::indent += 1;
        if (const geF3vArray* points = frame(i))
            points->dump();
        enLog::indent -= 1;
    }
}
