/*
 * Passes scene file events to the listed listeners through one template, notify, which stores the
 * given file name and then makes the call on each listener. The public methods differ in the
 * callback they hand over and in whether they pass a new name or the stored one.
 */
#include "framework/scene/enSceneListenerList.h"

#include "framework/scene/enSceneListener.h"

#include <algorithm>

enSceneListenerList& enSceneListenerList::instance()
{
    static enSceneListenerList* const list = new enSceneListenerList;
    return *list;
}

void enSceneListenerList::notifyLoaded(enName sceneFile)
{
    notify(sceneFile, [](enSceneListener& listener) { listener.onSceneLoaded(); });
}

void enSceneListenerList::notifySaved(enName sceneFile)
{
    notify(sceneFile, [](enSceneListener& listener) { listener.onSceneSaved(); });
}

void enSceneListenerList::notifyReset()
{
    notify(m_currentScene, [](enSceneListener& listener) { listener.onSceneReset(); });
}

void enSceneListenerList::notifyFailed(enName file, const char* reason)
{
    // Handing the stored name back makes notify's assignment change nothing; the failed file
    // travels in the capture instead.
    notify(m_currentScene, [file, reason](enSceneListener& listener) { listener.onLoadFailed(file, reason); });
}

void enSceneListenerList::notifySaveFailed(enName file, const char* reason)
{
    notify(m_currentScene, [file, reason](enSceneListener& listener) { listener.onSaveFailed(file, reason); });
}

void enSceneListenerList::remove(const enSceneListener* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
}

template <class Call>
void enSceneListenerList::notify(enName sceneFile, Call call)
{
    // Set before the calls, so a listener that asks for currentScene() inside its callback gets
    // this file.
    m_currentScene = sceneFile;
    // A listener may make or destroy listeners while it is told: walk a copy
    // and skip those that left meanwhile.
    const std::vector<enSceneListener*> listeners = m_listeners;
    for (enSceneListener* listener : listeners)
    {
        // With A, B and C listed, if A's callback destroys B, the copy still holds B's pointer;
        // the search in the live list fails and B is skipped.
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            call(*listener);
    }
}
