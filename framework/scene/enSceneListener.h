#pragma once

#include "core/text/enName.h"

// The base of objects that react to scene files: the renderer preloads a new
// scene's models, the draw-order sorter re-sorts, the application window
// comes to the front. A listener joins enSceneListenerList when made and
// leaves it when destroyed; the base reacts to nothing.
class enSceneListener
{
public:
    enSceneListener();
    virtual ~enSceneListener();

    enSceneListener(const enSceneListener&) = delete;
    enSceneListener& operator=(const enSceneListener&) = delete;

    // After every scene-file load that read the file, good text or not.
    virtual void onSceneLoaded() {}
    // After a scene file was written.
    virtual void onSceneSaved() {}
    // Before the scene is emptied (a world reset, a scene load): the
    // entities, eggs and markers a listener holds are about to be deleted.
    virtual void onSceneReset() {}
    // A scene file, or the game file of a full load, that could not be
    // read: the file's name and why, in words a player can read.
    virtual void onLoadFailed(enName /*file*/, const char* /*reason*/) {}
    // A game file whose save failed: the file on disk is still the one
    // before, so what the save held is lost unless the player hears of it.
    virtual void onSaveFailed(enName /*file*/, const char* /*reason*/) {}
};
