#pragma once

#include "framework/app/enPrototypeMakers.h"

#include <span>

// The game hook: everything the engine must know of the game it runs, the
// behaviour and parameter-set classes, the save groups, the title, the
// window wishes, the start scene picked by the command line, and debug
// scenes chosen by number. The engine calls it at set-up, at every world
// reset, at game start and at shut-down. Made on first use, never deleted;
// it holds no data. Main thread only.
class gaManager
{
public:
    static constexpr const char* kTitle = "Korlan";
    static constexpr const char* kStartScenePath = "Scene/StartScene";

    static gaManager& instance();

    virtual ~gaManager() = default;

    // Builds debug scene 2, 3 or 4; 5, 6, 8 and 100 do nothing; any other
    // number logs an error.
    virtual void bodge(int number);
    virtual void shutdownGame() {}
    virtual bool spareFlagA() { return false; }
    // Lives as long as the program.
    virtual const char* title() { return kTitle; }
    virtual bool startGame() { return true; }
    // The game's 147 behaviour classes, those that are built, in order.
    virtual void registerBehaviours();
    // The game's parameter sets that are built.
    virtual void registerParamSets();
    virtual void preReset() {}
    // "Game" with a full load and "options" merged, both read at once.
    virtual void declareSaveGroups();
    // "PlayerState" merged and read at once, then the start scene: the
    // command line's "-host", "-client" and "-name" pick the frontend and
    // "-loadscene <scene>" any scene (each first, or after "-editor");
    // otherwise the game file's choice.
    virtual void startScene();
    virtual bool wantDebugWindow() { return true; }
    virtual bool wantMenus() { return true; }
    virtual bool spareFlagB() { return true; }

    // The classes those two register, in order.
    static std::span<const enPrototypeName> behaviourNames();
    static std::span<const enPrototypeName> paramSetNames();

protected:
    gaManager() = default;

private:
    void buildTestTrackScene();
    void buildAnimationScene();
    void buildCourseScene();
};
