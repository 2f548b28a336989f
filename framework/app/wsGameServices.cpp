/*
 * Forwards each call to the singleton that does the work: the game file manager, the game hook or
 * the scene manager. Nothing is kept here, so a replacement only has to override the calls.
 */
#include "framework/app/wsGameServices.h"

#include "framework/scene/enGameFileManager.h"
#include "framework/scene/enSceneManager.h"
#include "framework/scene/enWorldReset.h"
#include "framework/scene/gaManager.h"

void wsGameServices::declareSaveGroups()
{
    enGameFileManager::instance().declareSaveGroups();
}

bool wsGameServices::startGame()
{
    // The leading :: picks the free function; without it the method would call itself without end.
    return ::startGame();
}

void wsGameServices::startScene()
{
    enGameFileManager::instance().startScene();
}

void wsGameServices::shutdownHook()
{
    enGameFileManager::instance().shutdownHook();
}

bool wsGameServices::wantMenus()
{
    return gaManager::instance().wantMenus();
}

bool wsGameServices::wantDebugWindow()
{
    return gaManager::instance().wantDebugWindow();
}

const char* wsGameServices::title()
{
    return gaManager::instance().title();
}

// The first of three calls that wsApplication::tickGame makes in a fixed order, with tickEntities
// and postStepServices after it.
void wsGameServices::stepServices()
{
    enSceneManager::instance().stepServices();
}

void wsGameServices::tickEntities()
{
    enSceneManager::instance().tickEntities();
}

void wsGameServices::postStepServices()
{
    enSceneManager::instance().postStepServices();
}

std::int32_t wsGameServices::noDrawCount()
{
    return enSceneManager::instance().getNoDrawCount();
}

// The main loop writes the count back one lower after each step until it is 0.
void wsGameServices::setNoDrawCount(std::int32_t count)
{
    enSceneManager::instance().setNoDrawCount(count);
}
