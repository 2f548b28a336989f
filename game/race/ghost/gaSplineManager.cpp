#include "game/race/ghost/gaSplineManager.h"

gaSplineManager& gaSplineManager::instance()
{
    static gaSplineManager* manager = new gaSplineManager;
    return *manager;
}

void gaSplineManager::addRecording(std::int32_t car, std::int32_t gridSlot)
{
    m_recordings.push_back({car, gridSlot});
}

void gaSplineManager::loadGhost()
{
    clearAll();
}

void gaSplineManager::finishRace()
{
    m_recordings.clear();
}

void gaSplineManager::clearAll()
{
    m_recordings.clear();
}
