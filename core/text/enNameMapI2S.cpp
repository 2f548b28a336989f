/*
 * Appends each text pointer to the end of a vector, so ids run 0, 1, 2 without gaps, and checks
 * the range before indexing with a caller's id.
 */
#include "core/text/enNameMapI2S.h"

#include "core/text/enLog.h"

enNameMapI2S::enNameMapI2S()
{
    m_texts.reserve(kInitialCapacity);
}

std::int32_t enNameMapI2S::add(const char* text)
{
    m_texts.push_back(text);
    return getCount() - 1;
}

const char* enNameMapI2S::getText(std::int32_t id) const
{
    if (id < 0 || id >= getCount())
        return nullptr;
    return m_texts[static_cast<std::size_t>(id)];
}

void enNameMapI2S::dump() const
{
    logPrintf("  enNameMapI2S:\n");
    for (std::int32_t id = 0; id < getCount(); ++id)
        logPrintf("    [%3d] [%s]\n", id, getText(id));
}
