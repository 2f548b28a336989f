/*
 * The base constructor and destructor keep the shared list's raw pointers matched to living
 * listeners.
 */
#include "framework/scene/enSceneListener.h"

#include "framework/scene/enSceneListenerList.h"

enSceneListener::enSceneListener()
{
    enSceneListenerList::instance().add(this);
}

enSceneListener::~enSceneListener()
{
    enSceneListenerList::instance().remove(this);
}
