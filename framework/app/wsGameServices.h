#pragma once

#include <cstdint>

// What the application asks of the game files, the game hook and the scene
// manager: set-up's save groups, game start and start scene, the hook's
// shut-down, its wishes and title; the three services around the entity
// tick and the no-draw count. This base calls them; tests put a tracing
// stand-in in its place.
class wsGameServices
{
public:
    virtual ~wsGameServices() = default;

    virtual void declareSaveGroups();
    // The broker's built-in defaults, then the game hook's start; false ends start-up.
    virtual bool startGame();
    virtual void startScene();
    virtual void shutdownHook();

    virtual bool wantMenus();
    virtual bool wantDebugWindow();
    // Lives as long as the program.
    virtual const char* title();

    // The game clock rises by one in here.
    virtual void stepServices();
    virtual void tickEntities();
    virtual void postStepServices();

    // Steps whose frame is not drawn, after a scene load.
    virtual std::int32_t noDrawCount();
    virtual void setNoDrawCount(std::int32_t count);
};
