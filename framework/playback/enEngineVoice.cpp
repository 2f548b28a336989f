/*
 * Keeps an engine voice registered with the hub for its whole life and turns row and column into
 * the curve table's flat index.
 */
#include "framework/playback/enEngineVoice.h"

enEngineVoice::enEngineVoice(enName sound)
    : soundName(sound)
    , m_curves(std::make_shared<enEngineCurveTable>())
    , m_handle(enSoundManager::instance().makeHandle())
{
    enSoundManager::instance().registerVoice(*this);
}

enEngineVoice::~enEngineVoice()
{
    m_curves.reset(); // a streamer still holding its share keeps the table
    enSoundManager::instance().unregisterVoice(*this);
}

int enEngineVoice::curveIndex(int row, int column)
{
    // Widened before multiplying, so even INT_MAX rows cannot overflow. Only the flat index is
    // checked: row 0, column 10 gives 10, the first entry of row 1.
    const long long index = static_cast<long long>(row) * enEngineCurveTable::kColumns + column;
    return index >= 0 && index < enEngineCurveTable::kEntries ? static_cast<int>(index) : -1;
}

void enEngineVoice::setCurveValue(int row, int column, std::int16_t value)
{
    if (m_curves)
        m_curves->set(curveIndex(row, column), value);
}

std::int16_t enEngineVoice::curveValue(int row, int column) const
{
    return m_curves ? m_curves->get(curveIndex(row, column)) : 0;
}
