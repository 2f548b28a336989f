#pragma once

#include "core/text/enName.h"

#include <vector>

class enSceneListener;

// The scene listeners in the order they were made, and the scene file named
// last by a load or a save, which the listeners read back (the renderer
// finds the hint file by it). A notification costs one call per listener.
// Main thread only.
class enSceneListenerList
{
public:
    // Why a file could not be loaded, as the player is told.
    static constexpr const char* kMissingFile = "the file does not exist";
    static constexpr const char* kUnreadableFile = "the file cannot be read";
    static constexpr const char* kBadText = "its text is cut short or damaged";
    static constexpr const char* kNotAScene = "it does not hold a scene";
    static constexpr const char* kNotAGame = "it does not hold a game's values";
    static constexpr const char* kBadSceneName = "the name is not a scene's name";
    // Why a file could not be saved.
    static constexpr const char* kNotWritten = "the disk is full or the file cannot be written";

    // Made empty on first use, never destroyed: listeners may leave it
    // during program exit.
    static enSceneListenerList& instance();

    // Stores the scene file, then tells every listener, in order.
    void notifyLoaded(enName sceneFile);
    void notifySaved(enName sceneFile);
    // Tells every listener, in order, that the scene is about to be emptied.
    void notifyReset();
    // Tells every listener, in order; the stored scene file stays.
    void notifyFailed(enName file, const char* reason);
    // Tells every listener, in order, that a save of the file failed.
    void notifySaveFailed(enName file, const char* reason);

    // The scene file stored last; "Null" before the first.
    enName currentScene() const { return m_currentScene; }
    int getCount() const { return static_cast<int>(m_listeners.size()); }

private:
    friend class enSceneListener;

    enSceneListenerList() = default;

    void add(enSceneListener* listener) { m_listeners.push_back(listener); }
    // The first entry of the listener; nothing when it is not listed.
    void remove(const enSceneListener* listener);
    template <class Call>
    void notify(enName sceneFile, Call call);

    std::vector<enSceneListener*> m_listeners;
    enName m_currentScene;
};
