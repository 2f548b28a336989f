#pragma once

#include "framework/wsAbsentNotice.h"

#include <cstdint>

// What the application asks of the game files, the game hook and the scene
// manager: set-up's save groups, game start and start scene, the hook's
// shut-down, its wishes and title; the three services around the entity
// tick and the no-draw count. This base
// is the absent game: no files, the hook's own answers (menus and debug
// window wanted, title "Korlan", start accepted once the broker has its
// defaults), and a step that only advances the tick counters so the loop
// keeps time. The game-files part overrides it.
class wsGameServices
{
public:
    virtual ~wsGameServices() = default;

    virtual void declareSaveGroups();
    // The broker's built-in defaults, then the game hook's start; false ends start-up.
    virtual bool startGame();
    virtual void startScene() {}
    virtual void shutdownHook() {}

    virtual bool wantMenus() { return true; }
    virtual bool wantDebugWindow() { return true; }
    // Lives as long as the program.
    virtual const char* title() { return "Korlan"; }

    // The game clock rises by one in here.
    virtual void stepServices();
    virtual void tickEntities() {}
    virtual void postStepServices() {}

    // Steps whose frame is not drawn, after a scene load.
    virtual std::int32_t noDrawCount() { return m_noDraw; }
    virtual void setNoDrawCount(std::int32_t count) { m_noDraw = count; }

private:
    std::int32_t m_noDraw = 0;
    wsAbsentNotice m_absent;
};
