/*
 * Queues the frontend load from start and supplies fresh instances through create.
 */
#include "framework/scene/gaKorlanBootAI.h"

#include "framework/scene/enSceneManager.h"

gaKorlanBootAI::gaKorlanBootAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> gaKorlanBootAI::create() const
{
    return std::make_unique<gaKorlanBootAI>();
}

void gaKorlanBootAI::start(enEntity&)
{
    // Only queued here: start returns before the frontend is read.
    enSceneManager::instance().loadScene(enName(enSceneManager::kFrontendScene), false, true);
}
