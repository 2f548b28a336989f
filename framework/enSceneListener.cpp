/*
 * Keeps a listener registered in the shared list for exactly its lifetime.
 */
#include "framework/enSceneListener.h"

#include "framework/enSceneListenerList.h"

enSceneListener::enSceneListener()
{
    enSceneListenerList::instance().add(this);
}

enSceneListener::~enSceneListener()
{
    enSceneListenerList::instance().remove(this);
}
